/*
 * Keeps a list of distinct codes and shows it in a list widget. FCodes holds the data; AddCode,
 * RemoveSelected and Clear change it and then call Refill, which rebuilds the widget from it, so
 * row i of the widget is code i of FCodes.
 */
#include "ChooseSifrant.h"

#include "ReportTexts.h"
#include "Sifranti.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TfrChooseSifrant::TfrChooseSifrant(QWidget* parent) : QWidget(parent)
{
    lblTitle = new QLabel(this);
    lblTitle->setTextFormat(Qt::PlainText);
    siCode = new TICustomSifra(this);
    siCode->setObjectName("siCode");
    bbAdd = new QPushButton(QStringLiteral("Dodaj"), this);
    bbAdd->setObjectName("bbAdd");
    bbRemove = new QPushButton(QStringLiteral("Odstrani"), this);
    bbRemove->setObjectName("bbRemove");
    lbChosen = new QListWidget(this);
    lbChosen->setObjectName("lbChosen");
    lbChosen->setMaximumHeight(90);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(lblTitle, 0, 0);
    grid->addWidget(siCode, 0, 1);
    grid->addWidget(bbAdd, 0, 2);
    grid->addWidget(lbChosen, 1, 1);
    grid->addWidget(bbRemove, 1, 2, Qt::AlignTop);
    // The field is emptied only after a successful add; a refused code stays there for the user to
    // correct.
    connect(bbAdd, &QPushButton::clicked, this, [this] {
        if (AddCode(siCode->Code()))
            siCode->SetCode(QString());
    });
    connect(bbRemove, &QPushButton::clicked, this, &TfrChooseSifrant::RemoveSelected);
}

void TfrChooseSifrant::SetTitle(const QString& title)
{
    lblTitle->setText(title);
}

void TfrChooseSifrant::SetSifrant(const QString& catalogue)
{
    FSifrant = catalogue;
    siCode->SetSifrant(catalogue);
}

bool TfrChooseSifrant::AddCode(const QString& code)
{
    // Trimmed before the duplicate test, so " A1 " is refused when A1 is already chosen.
    const QString c = code.trimmed();
    if (c.isEmpty() || FCodes.contains(c))
        return false;
    FCodes << c;
    // Sorts as text, not by number: adding 10 to a list with 9 gives 10, 9.
    if (aiSorted)
        FCodes.sort();
    Refill();
    return true;
}

void TfrChooseSifrant::RemoveSelected()
{
    // currentRow is -1 when no row is current. Otherwise the row serves directly as the index into
    // FCodes.
    const int row = lbChosen->currentRow();
    if (row < 0 || row >= FCodes.size())
        return;
    FCodes.removeAt(row);
    Refill();
}

void TfrChooseSifrant::Clear()
{
    FCodes.clear();
    Refill();
}

QString TfrChooseSifrant::DelimitedText() const
{
    return ReportTexts::DelimitedCodes(FCodes, Delimiter);
}

void TfrChooseSifrant::Refill()
{
    lbChosen->clear();
    for (const QString& code : FCodes) {
        QString text = code;
        // The name is optional: without a connected catalogue source, a catalogue or a name found,
        // the row shows the code alone.
        if (aiShowNames && Sifranti() && Sifranti()->Connected() && !FSifrant.isEmpty()) {
            try {
                const QString name = Sifranti()->NameOf(FSifrant, code);
                if (!name.isEmpty())
                    text += QStringLiteral(" - ") + name;
            } catch (const std::exception&) {
                // An unknown catalogue shows the bare code.
            }
        }
        lbChosen->addItem(text);
    }
}
