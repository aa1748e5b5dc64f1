#pragma once
// A chooser of several codes of one catalogue: a code field to pick a code,
// a list of the chosen codes with their names, and buttons to add and remove.
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class TICustomSifra;

class TfrChooseSifrant : public QWidget {
    Q_OBJECT
public:
    explicit TfrChooseSifrant(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    void SetSifrant(const QString& catalogue);
    const QString& Sifrant() const { return FSifrant; }

    // Option 1: the names of the chosen codes are shown beside them.
    bool aiShowNames = false;
    // Option 2: the chosen codes are kept in code order.
    bool aiSorted = false;
    QChar Delimiter = QLatin1Char(',');

    // Adds a code once; empty codes are ignored. True when it was added.
    bool AddCode(const QString& code);
    void RemoveSelected();
    void Clear();
    const QStringList& ChosenCodes() const { return FCodes; }
    // The chosen codes as delimited text (codes with a blank, the delimiter
    // or a quote in double quotes).
    QString DelimitedText() const;

    TICustomSifra* CodeField() const { return siCode; }
    QListWidget* List() const { return lbChosen; }

private:
    void Refill();

    QLabel* lblTitle;
    TICustomSifra* siCode;
    QPushButton* bbAdd;
    QPushButton* bbRemove;
    QListWidget* lbChosen;
    QString FSifrant;
    QStringList FCodes;
};
