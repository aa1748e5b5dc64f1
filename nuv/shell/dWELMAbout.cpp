/*
 * The client's about box, which registers its compiled-in version resource explicitly when
 * constructed.
 */
#include "dWELMAbout.h"

static void InitNuvVersionInfo()
{
    Q_INIT_RESOURCE(NuvVersionInfo);
}

TdlgWELMAboutDialog::TdlgWELMAboutDialog(QWidget* parent) : TdlgNUVAboutDialog(parent)
{
    InitNuvVersionInfo();
    setObjectName("dlgWELMAboutDialog");
}
