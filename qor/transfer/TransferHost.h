#pragma once
// What the window's transfer commands need of the window they serve.
#include <QString>
#include <utility>
#include <vector>

class QWidget;
class TplDatabaseProvider;

namespace Qor::Transfer {

class TTransferHost {
public:
    virtual ~TTransferHost() = default;
    // The connection the window works on; nullptr when there is none.
    virtual TplDatabaseProvider* TransferProvider() = 0;
    // Class and attribute of every definition the list page shows.
    virtual std::vector<std::pair<QString, QString>> TransferShownDefinitions() = 0;
    // The import wrote: the lists are read again.
    virtual void TransferDone() = 0;
    // The parent of the commands' dialogs.
    virtual QWidget* TransferParent() = 0;
};

} // namespace Qor::Transfer
