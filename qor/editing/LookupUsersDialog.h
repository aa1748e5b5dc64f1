#pragma once
// The user look-up: the users of the information system to pick one from.
// The password and account columns are never shown.
#include "LookupList.h"

class TPlCustomBoList;
class TplPerObject;

class TILookupUsersDialog : public TdlgLookupList {
    Q_OBJECT
public:
    explicit TILookupUsersDialog(QWidget* parent = nullptr);
    void FormCreate(QObject* Sender) override;
    void SetBoList(TPlCustomBoList* List) override;

private:
    // The width a column needs for its title.
    int TitleWidth(const QString& title) const;
};

// Shows the users of the list; the chosen one (held by the list), or nullptr.
TplPerObject* ShowLookupUsersDialog(QWidget* parent, TPlCustomBoList* users);
