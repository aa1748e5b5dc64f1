// The tool's about dialog TdlgQorAboutDialog: the in-house about dialog, 60 pixels shorter, with a
// compact header when it ends up under 650 pixels high. The version history it shows is the
// tool's "VERINF" resource (QorVersionInfo.qrc).
#pragma once

#include "AboutDialog.h"

class TdlgQorAboutDialog : public TdlgAboutCool
{
    Q_OBJECT
public:
    static constexpr int kHeightReduction = 60;
    // Below this height the header takes its compact sizes.
    static constexpr int kCompactBelowHeight = 650;
    static constexpr int kCompactTitlePointSize = 16;
    static constexpr int kCompactTitleHeight = 30;
    static constexpr int kCompactDescriptionHeight = 50;
    static constexpr int kCompactHeaderHeight = 130;

    explicit TdlgQorAboutDialog(QWidget* parent = nullptr);

    void FormCreate(QObject* Sender) override;

    // Makes the window 60 pixels shorter; under 650 pixels the header becomes compact.
    void MakeShorter();
    bool HeaderCompact() const { return FHeaderCompact; }

private:
    void CompactHeader();
    bool FHeaderCompact = false;
};

// The about dialog class of the main window's about component (TIAboutDialog::SetDialogClass).
TIDialogForm* CreateQorAboutDialog(QWidget* parent);

// Makes the tool's "VERINF" resource available as ":/VERINF" (the dialog does it itself).
void InitQorVersionInfo();
