#pragma once
// The about box: program title and version, the version history that the
// program carries as its "VERINF" text (a Qt resource ":/VERINF", UTF-8 with
// CR LF line ends, newest block first) with a search, and technical facts.
//
// Version history format, one block per version, blocks separated by an
// empty line:
//   Version: 17.22.128.0702 (04.11.2026 11:49)
//    - Nap_40030: Materiali: AV ob vnosu novega zapisa v katalog
//    - Akt_123: ...
#include "BaseForms.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

struct TVersionChange {
    QString Kind;    // "Nap" or "Akt"
    int Ticket = 0;
    QString Text;
};

struct TVersionBlock {
    QString Version;     // "17.22.128.0702"
    QDateTime Built;
    std::vector<TVersionChange> Changes;
};

// Reads a version history; lines that fit neither form are skipped.
std::vector<TVersionBlock> ParseVersionHistory(const QString& text);

class TdlgAboutCool : public TIDialogForm {
    Q_OBJECT
public:
    explicit TdlgAboutCool(QWidget* parent = nullptr);

    // The history a program supplies without a resource (tests, tools).
    static void SetVersionHistory(const QString& text);
    // The supplied history, else the resource ":/VERINF", else "".
    static QString VersionHistory();

    // Builds the contents: title, version, the history in meVersionInfo (the
    // form's own lines stay when there is no history), the technical page, and
    // the window size; a derived form adjusts sizes after calling it.
    void FormCreate(QObject* Sender) override;

    // Finds the text in the history after (or before) the selection and
    // selects it; false when there is no further match.
    bool SearchVersionInfo(const QString& text, bool forward);

    QFrame* paHeader;
    QLabel* lblProductName;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QTabWidget* pcAbout;
    QWidget* tsVersionInfo;
    QLineEdit* edSearch;
    QPushButton* btnSearch;
    QPushButton* btnSearchPrev;
    QPushButton* btnSearchNext;
    QPlainTextEdit* meVersionInfo;
    QWidget* tsTechnical;
    QTableWidget* sgTechnical;
    QPushButton* btnOK;

protected:
    // Name and value rows of the technical page.
    virtual std::vector<std::pair<QString, QString>> TechnicalInfo() const;
};
