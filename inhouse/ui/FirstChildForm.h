#pragma once
// The first child window of the healthcare client: the window the main window
// opens after the login. A ribbon of buttons (OK takes the working date over,
// the list of discharged patients, showing the window on the secondary
// monitor), the client's picture and a welcome line, and the working date,
// which only a user with the right may change (HaveRightToChandeDate).
#include "BaseForms.h"

#include <QDate>
#include <QIcon>

class QDateEdit;
class QFrame;
class QLabel;
class QToolButton;

// The client's image list: an icon per index (the ribbon buttons name theirs).
class TIImageList {
public:
    static int Count();
    // An empty icon outside the list.
    static QIcon Icon(int index);
};

class TfmFirstChild : public TIForm {
    Q_OBJECT
public:
    explicit TfmFirstChild(QWidget* parent = nullptr);

    void FormCreate(QObject* Sender) override;
    // Enables and shows the buttons for the current state.
    virtual void UpdateButtons();
    // Whether the logged-in user may change the working date (everybody here).
    virtual bool HaveRightToChandeDate() const { return true; }

    // The button's image from TIImageList; -1 for none.
    static void SetButtonImage(QToolButton* button, int imageIndex);
    static int ButtonImage(const QToolButton* button);

    QDate WorkingDate() const { return FWorkingDate; }

    QFrame* paRibbon;
    QToolButton* bbtOK;
    QToolButton* bbtShowOnSecondaryMonitor;
    QToolButton* sbDischargedPatientList;
    QLabel* imgPicture;
    QLabel* lblWelcome;
    QLabel* lblWorkingDate;
    QDateEdit* deWorkingDate;

protected:
    void bbtOKClick();
    void bbtShowOnSecondaryMonitorClick();
    void sbDischargedPatientListClick();

private:
    QDate FWorkingDate;
};
