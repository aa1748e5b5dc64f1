// Proportional resizing of the two lists: the definition list keeps its share
// of the height when the window grows or shrinks, and the share the user set
// with the splitter is kept from then on.
#include "fMainQor.h"

#include "WindowGeometry.h"

#include <QGroupBox>
#include <QSplitter>

void TfmMainQOR::IFormResize(QObject* Sender)
{
    if (FResizing || FgbParamDefinitionList_Height + FgbParamValueList_Height <= 0)
        return;
    FResizing = true;
    const int available = splParamList->height() - splParamList->handleWidth();
    const int upper = ProportionalHeight(available, FgbParamDefinitionList_Height, FgbParamValueList_Height);
    splParamList->setSizes({upper, available - upper});
    FgbParamDefinitionList_Height = gbParamDefinitionList->height();
    FgbParamValueList_Height = gbParamValueList->height();
    FResizing = false;
}

void TfmMainQOR::splParamListMoved(QObject* Sender)
{
    FgbParamDefinitionList_Height = gbParamDefinitionList->height();
    FgbParamValueList_Height = gbParamValueList->height();
}
