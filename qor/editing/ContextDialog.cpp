#include "ContextDialog.h"

TIContext* ShowContextDialog(QWidget*, TIContext* context)
{
    return context;
}
