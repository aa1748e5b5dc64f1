// Start-up pieces and the window's layout before anybody has logged in.
#include "CommandLine.h"
#include "WindowControls.h"
#include "FocusColours.h"
#include "Localization.h"
#include "MessageDlg.h"
#include "ProgramStart.h"
#include "WindowGeometry.h"
#include "dQorAboutDialog.h"
#include "fMainQor.h"

#include "DBGrid.h"
#include "UiGlobals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// ---- "LANGUAGE" ----

struct TLanguageCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    QStringList arguments;
    QString expected;
};

// The arguments are shared by the whole program. Clearing them after each case keeps a language
// from reaching a later test.
class LanguageParameterTest : public ::testing::TestWithParam<TLanguageCase> {
protected:
    void TearDown() override { TICommandLineUtils::SetArguments({}); }
};

TEST_P(LanguageParameterTest, IsUpperCased)
{
    TICommandLineUtils::SetArguments(GetParam().arguments);
    // LanguageParameter takes no argument: it reads what SetArguments stored just before, so the
    // order of these two lines matters.
    EXPECT_EQ(LanguageParameter(), GetParam().expected);
}

// An absent parameter and one without a value both give an empty string. The name is found in
// either case and with a leading dash, so "-language=Sl" gives "SL", and parameters before or
// after it do not disturb the search.
INSTANTIATE_TEST_SUITE_P(
    Start, LanguageParameterTest,
    ::testing::Values(TLanguageCase{"Absent", {}, ""}, TLanguageCase{"Empty", {"LANGUAGE="}, ""},
                      TLanguageCase{"LowerCase", {"LANGUAGE=enu"}, "ENU"},
                      TLanguageCase{"MixedCaseNameAndValue", {"-language=Sl"}, "SL"},
                      TLanguageCase{"AlreadyUpper", {"LANGUAGE=DEU"}, "DEU"},
                      TLanguageCase{"AmongOtherParameters", {"-X", "LANGUAGE=en", "OTHER=1"}, "EN"}),
    [](const ::testing::TestParamInfo<TLanguageCase>& info) { return std::string(info.param.name); });

// A language file with one message: "Okolje ni definirano." of TfmMainQOR
// in English.
const unsigned char cEnglishLanguageFile[] = {
    0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95, 0xcd, 0x21, 0x1c, 0xbf,
    0x60, 0xa1, 0xbd, 0xdd, 0xa7, 0x00, 0x00, 0x00, 0x02, 0x65, 0x6e, 0x42,
    0x00, 0x00, 0x00, 0x08, 0x0a, 0x52, 0xfa, 0xbe, 0x00, 0x00, 0x00, 0x00,
    0x69, 0x00, 0x00, 0x00, 0x62, 0x03, 0x00, 0x00, 0x00, 0x2e, 0x00, 0x4e,
    0x00, 0x6f, 0x00, 0x20, 0x00, 0x65, 0x00, 0x6e, 0x00, 0x76, 0x00, 0x69,
    0x00, 0x72, 0x00, 0x6f, 0x00, 0x6e, 0x00, 0x6d, 0x00, 0x65, 0x00, 0x6e,
    0x00, 0x74, 0x00, 0x20, 0x00, 0x64, 0x00, 0x65, 0x00, 0x66, 0x00, 0x69,
    0x00, 0x6e, 0x00, 0x65, 0x00, 0x64, 0x00, 0x2e, 0x08, 0x00, 0x00, 0x00,
    0x00, 0x06, 0x00, 0x00, 0x00, 0x15, 0x4f, 0x6b, 0x6f, 0x6c, 0x6a, 0x65,
    0x20, 0x6e, 0x69, 0x20, 0x64, 0x65, 0x66, 0x69, 0x6e, 0x69, 0x72, 0x61,
    0x6e, 0x6f, 0x2e, 0x07, 0x00, 0x00, 0x00, 0x0a, 0x54, 0x66, 0x6d, 0x4d,
    0x61, 0x69, 0x6e, 0x51, 0x4f, 0x52, 0x01, 0x88, 0x00, 0x00, 0x00, 0x02,
    0x01, 0x01,
};

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure here ends
// only this helper, not the test that called it.
void WriteLanguageFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The size comes from the array and not from a string length, since the data contains zero
    // bytes. The file is flushed and closed when the QFile goes out of scope.
    file.write(reinterpret_cast<const char*>(cEnglishLanguageFile), sizeof cEnglishLanguageFile);
}

// Asks every translator installed in the application and falls back to the source text. The
// Slovene text therefore means that no translation is active, the English one that the file's is.
QString Translated()
{
    return QCoreApplication::translate("TfmMainQOR", "Okolje ni definirano.");
}

// A valid qor.ENU lies in the folder throughout, so each refusal comes from the arguments: no
// language, a language without a file, and a folder that does not exist.
TEST(SetUpLanguageTest, MissingOrEmptyLanguageKeepsBuiltInTexts)
{
    QTemporaryDir dir;
    WriteLanguageFile(dir.filePath("qor.ENU"));
    // Declared after the folder and so destroyed before it: the kit is gone by the time its files
    // are removed.
    TILocalizer kit;
    EXPECT_FALSE(SetUpLanguage(kit, dir.path(), ""));
    EXPECT_TRUE(kit.LanguageFolder().isEmpty());  // nothing set up without a language
    EXPECT_FALSE(SetUpLanguage(kit, dir.path(), "DEU"));
    EXPECT_FALSE(SetUpLanguage(kit, dir.filePath("missing-folder"), "ENU"));
    // The failed attempts must leave no trace: no file is current and the text is still the
    // built-in one.
    EXPECT_TRUE(kit.CurrentFile().isEmpty());
    EXPECT_EQ(Translated(), "Okolje ni definirano.");
}

TEST(SetUpLanguageTest, SwitchesToTheFileWhoseExtensionIsTheLanguage)
{
    QTemporaryDir dir;
    WriteLanguageFile(dir.filePath("qor.ENU"));
    // Makes sure that no translation is left over from an earlier test. Otherwise the English text
    // below could come from somewhere other than this kit.
    ASSERT_EQ(Translated(), "Okolje ni definirano.");
    {
        // The inner block ends the kit's life before the test does, so that the state after it can
        // be checked.
        TILocalizer kit;
        EXPECT_TRUE(SetUpLanguage(kit, dir.path(), "ENU"));
        EXPECT_TRUE(kit.TranslatePackages());
        EXPECT_EQ(kit.LanguageFolder(), dir.path());
        EXPECT_EQ(QFileInfo(kit.CurrentFile()).fileName(), "qor.ENU");
        EXPECT_EQ(Translated(), "No environment defined.");
    }
    // The kit's end takes its translation away: the built-in text again.
    EXPECT_EQ(Translated(), "Okolje ni definirano.");
}

// The name and extension are right and only the content is wrong, so the refusal has to come from
// reading the file and not from looking for it.
TEST(SetUpLanguageTest, AFileThatIsNoLanguageFileIsRefused)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("qor.ENU"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a language file");
    // Closing writes the buffered bytes to disk. Without it the kit could find an empty file and
    // the test would check a different case.
    file.close();
    TILocalizer kit;
    EXPECT_FALSE(SetUpLanguage(kit, dir.path(), "ENU"));
    EXPECT_EQ(Translated(), "Okolje ni definirano.");
}

// The program hands the kit the upper-cased parameter.
TEST(SetUpLanguageTest, TheParameterFromTheCommandLine)
{
    QTemporaryDir dir;
    WriteLanguageFile(dir.filePath("qor.ENU"));
    TICommandLineUtils::SetArguments({"LANGUAGE=enu"});
    TILocalizer kit;
    // "enu" on the command line arrives here as "ENU". Where file names are case-sensitive, only
    // the upper-cased form matches qor.ENU.
    EXPECT_TRUE(SetUpLanguage(kit, dir.path(), LanguageParameter()));
    EXPECT_EQ(Translated(), "No environment defined.");
    // A plain TEST has no fixture to clean up after it, so the shared arguments are emptied by
    // hand.
    TICommandLineUtils::SetArguments({});
}

TEST(LocalFormatsTest, DatesTimesAndTheDecimalCommaWhateverTheLocale)
{
    // The United States locale writes a decimal point, so the commas expected below can only come
    // from SetLocalFormats.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetLocalFormats();
    const TLocalFormats& formats = LocalFormats();
    EXPECT_EQ(formats.DateSeparator, QChar('.'));
    EXPECT_EQ(formats.TimeSeparator, QChar(':'));
    EXPECT_EQ(formats.DecimalSeparator, QChar(','));
    // Single-digit day, month and hour show whether the formats pad with zeros. The 30 seconds
    // must appear in neither time format, the long one included.
    const QDateTime moment(QDate(2026, 3, 7), QTime(9, 5, 30));
    EXPECT_EQ(moment.toString(formats.ShortDateFormat), "07.03.2026");
    EXPECT_EQ(moment.toString(formats.LongDateFormat), "07.03.2026");
    EXPECT_EQ(moment.toString(formats.ShortTimeFormat), "09:05");
    EXPECT_EQ(moment.toString(formats.LongTimeFormat), "09:05");
    // A default-constructed QLocale follows the program's default, so this checks that the default
    // itself was changed. The result has a decimal comma and no separator after the thousands.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1234,5");
    bool ok = false;
    // Reading must accept the same comma that writing produces; ok tells a parsed number from a
    // failure.
    EXPECT_DOUBLE_EQ(QLocale().toDouble("2,25", &ok), 2.25);
    EXPECT_TRUE(ok);
}

// ---- Proportional heights ----

struct THeightCase {
    // The first two heights matter only as a ratio; expected is the part of the available height
    // that falls to the first.
    int available, first, second, expected;
};

class ProportionalHeightTest : public ::testing::TestWithParam<THeightCase> {};

// The first list gets available * first / (first + second). For 500, 330 and 300 that is 165000 /
// 630 = 261.9, so 262. An exact half goes to the even neighbour, which is why 2.5 becomes 2 but
// 3.5 becomes 4.
TEST_P(ProportionalHeightTest, RoundsHalvesToEven)
{
    const THeightCase& c = GetParam();
    EXPECT_EQ(ProportionalHeight(c.available, c.first, c.second), c.expected);
}

// The last rows guard the edges. Two zero heights would mean a division by zero, so the space is
// halved instead, while a single zero is a proper ratio and gives that list nothing.
INSTANTIATE_TEST_SUITE_P(Resize, ProportionalHeightTest,
                         ::testing::Values(THeightCase{600, 300, 300, 300},  // equal halves
                                           THeightCase{5, 1, 1, 2},          // 2.5 goes down to even
                                           THeightCase{7, 1, 1, 4},          // 3.5 goes up to even
                                           THeightCase{10, 3, 1, 8},         // 7.5 goes up to even
                                           THeightCase{9, 1, 2, 3},          // exact
                                           THeightCase{100, 1, 3, 25},       // exact
                                           THeightCase{101, 2, 1, 67},       // 67.33 down
                                           THeightCase{500, 330, 300, 262},  // 261.9 up
                                           THeightCase{0, 5, 7, 0},          // nothing to share
                                           THeightCase{100, 0, 0, 50},       // no ratio: halves
                                           THeightCase{101, 0, 0, 50},       // 50.5 goes down to even
                                           THeightCase{400, 0, 10, 0}));     // the upper list had nothing

// ---- Focus colours ----

struct TColourCase {
    int bitsPerPixel;
    // Values expected in the three global colours aiClFocus, aiDefaultFocusColor and
    // aiDefaultDownColor, in this order.
    TColor clFocus, buttonFocus, buttonDown;
};

// The colours are globals, so each case starts from the defaults and puts them back afterwards.
// Starting there also means that an expected cDefaultClFocus shows the variable was left alone.
class FocusColoursTest : public ::testing::TestWithParam<TColourCase> {
protected:
    void SetUp() override
    {
        aiClFocus = cDefaultClFocus;
        aiDefaultFocusColor = cDefaultButtonFocusColor;
        aiDefaultDownColor = cDefaultButtonDownColor;
    }
    void TearDown() override { SetUp(); }
};

TEST_P(FocusColoursTest, DependOnTheColourDepth)
{
    const TColourCase& c = GetParam();
    SetQorFocusColours(c.bitsPerPixel);
    EXPECT_EQ(aiClFocus, c.clFocus);
    EXPECT_EQ(aiDefaultFocusColor, c.buttonFocus);
    EXPECT_EQ(aiDefaultDownColor, c.buttonDown);
}

// The limit lies between 8 and 16 bits per pixel. Up to 8 only the two button colours change and
// aiClFocus keeps its default; from 16 on all three take one and the same colour. The depth names
// the case, as in "24bpp".
INSTANTIATE_TEST_SUITE_P(
    CreateWnd, FocusColoursTest,
    ::testing::Values(TColourCase{1, cDefaultClFocus, 16776960, 16776960},
                      TColourCase{4, cDefaultClFocus, 16776960, 16776960},
                      TColourCase{8, cDefaultClFocus, 16776960, 16776960},
                      TColourCase{16, 16769486, 16769486, 16769486},
                      TColourCase{24, 16769486, 16769486, 16769486},
                      TColourCase{32, 16769486, 16769486, 16769486}),
    [](const ::testing::TestParamInfo<TColourCase>& info) { return std::to_string(info.param.bitsPerPixel) + "bpp"; });

TEST(FocusColoursConstantsTest, AreTheColoursByTheirChannels)
{
    // Red is the lowest byte of a colour: 206 + 225 * 256 + 255 * 65536 = 16769486, the number the
    // cases above expect from 16 bits on.
    EXPECT_EQ(cQorFocusColor, RGBColor(206, 225, 255));
    // By the same sum 0 + 255 * 256 + 255 * 65536 = 16776960, the button colour of the cases up to
    // 8 bits.
    EXPECT_EQ(cQorLowColourButtonFocus, RGBColor(0, 255, 255));
    EXPECT_EQ(cQorLowColourButtonFocus, clAqua);
}

// ---- Message dialogs: which button Enter presses ----

struct TDefaultButtonCase {
    const char* name;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    // The button asked for as default. It may be mbNone, or a button that the dialog does not
    // offer.
    TMsgDlgBtn requested;
    int expectedResult;
};

class MessageDefaultButtonTest : public ::testing::TestWithParam<TDefaultButtonCase> {};

// Checks the rule twice: in the request, which works out the default alone, and in the message box
// built from it. Both must agree, because a responder answers from the request while a user
// presses Enter in the box.
TEST_P(MessageDefaultButtonTest, EnterPressesTheDefault)
{
    const TDefaultButtonCase& c = GetParam();
    TMessageRequest request;
    request.Message = "?";
    request.Type = c.type;
    request.Buttons = c.buttons;
    request.DefaultButton = c.requested;
    EXPECT_EQ(ModalResultOf(request.EffectiveDefault()), c.expectedResult);
    auto box = CreateMessageDialog(request);
    // Asserted and not just expected, since the next line dereferences the button.
    ASSERT_NE(box->defaultButton(), nullptr);
    // The button carries its result in the dynamic property "modalResult". If the property were
    // missing, toInt would give 0.
    EXPECT_EQ(box->defaultButton()->property("modalResult").toInt(), c.expectedResult);
}

// The first two rows differ only in the requested button, so the request decides where it can.
// With mbNone the Yes/No question falls to Yes, and a No requested from a box with only OK falls
// back to OK.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageDefaultButtonTest,
    ::testing::Values(
        TDefaultButtonCase{"DeleteQuestionDefaultsToNo", mtConfirmation, mbYes | mbNo, mbNo, mrNo},
        TDefaultButtonCase{"SaveQuestionDefaultsToYes", mtConfirmation, mbYes | mbNo, mbYes, mrYes},
        TDefaultButtonCase{"QuestionWithoutChoiceDefaultsToYes", mtConfirmation, mbYes | mbNo, mbNone, mrYes},
        TDefaultButtonCase{"WarningDefaultsToOK", mtWarning, mbOK, mbNone, mrOk},
        TDefaultButtonCase{"AButtonNotOfferedIsNoDefault", mtWarning, mbOK, mbNo, mrOk}),
    [](const ::testing::TestParamInfo<TDefaultButtonCase>& info) { return std::string(info.param.name); });

// ---- The window before a login ----

// Creating the window shows the login dialog; these tests cancel it.
class MainWindowLayoutTest : public ::testing::Test {
protected:
    // The runner must be set before the window is created, because the login dialog comes up
    // during creation and would otherwise wait for a user. It is removed at once so that it
    // answers nothing later.
    void SetUp() override
    {
        SetModalDialogRunner([](TIDialogForm& dialog) { dialog.reject(); });
        // Messages are answered with their default button, so none of them can stop a test.
        FMessages = std::make_unique<TMessageResponderGuard>([](const TMessageRequest& r) {
            return ModalResultOf(r.EffectiveDefault());
        });
        FWindow = ICreateForm<TfmMainQOR>();
        SetModalDialogRunner(nullptr);
    }
    // The window goes first, so a message raised while it is being destroyed still finds the
    // responder.
    void TearDown() override { FWindow.reset(); FMessages.reset(); }

    // Searches the whole tree below the window by object name. It returns a value, so it can only
    // record a failure, and the caller then receives a null pointer.
    template <class T = QObject> T* Child(const QString& name)
    {
        T* child = FWindow->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }

    // Declared before the window, so that member destruction keeps the order of TearDown: the
    // window first, then the responder.
    std::unique_ptr<TMessageResponderGuard> FMessages;
    TFormPtr<TfmMainQOR> FWindow;
};

TEST_F(MainWindowLayoutTest, EveryNamedControlExistsUnderItsName)
{
    const char* const names[] = {
        // frame, bars and pages
        "pcParameters", "tsList", "tsDefinition", "tsValue", "tsRights", "paCriticalMessage", "laCriticalMessage",
        "btnCopyCriticalParametersToClipboard", "sbCriticalFilters", "paCriticalFilters", "laCriticalMessage1",
        "paPodvojeneDefinicije", "cbPodvojeneDefinicije", "paPodvojeneVrednosti", "cbPodvojeneVrednosti",
        "paBrisaneDefinicije", "cbBrisaneDefinicije", "paNekonsistentneVrednosti", "cbNekonsistentneVrednosti",
        "cbShowNonconsistentValues", "Orodja1", "alQOR", "acContext", "acSQLMonitor", "acExit", "miNastavitveQOR",
        "dsParamDefinitionList", "dsParamValueList", "dsParamDefinition", "dsParamValue",
        // list page
        "gbFilter", "cbClass007", "lbFilterAttribute", "splParamList", "gbParamDefinitionList", "paDefinitionsFilter",
        "sbParamDefinitions_FilterAndOr", "pmParamDefinitions_FilterAndOr", "miParamDefinitions_FilterAnd",
        "miParamDefinitions_FilterOr", "dbgParamDefinitionList", "dbmParamDescription_tsList", "bbEditDefinition",
        "bbNewDefinition", "bbDeleteDefinition", "gbParamValueList", "sbExpandValuesFilter", "paValuesFilter",
        "sbParamValues_FilterAndOr", "pmParamValues_FilterAndOr", "miParamValues_FilterAnd", "miParamValues_FilterOr",
        "splParamValuePreview", "dbgParamValueList", "paParamValuePreview", "lblVrednost", "lblValueLength",
        "memoValuePreview", "cbValuePreviewWordWrap", "apValueListControlButtons", "bbEditValue", "bbNewValue",
        "bbDeleteValue", "bbDeleteAllValues", "bbExit", "pmRazred", "pmAtribut", "pmKratekOpis", "pmEnota",
        "pmPostaja", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10",
        "Edit11", "Edit12", "Edit13", "Edit14", "Edit15", "Edit16", "Edit17",
        // definition page
        "dbtDefSIFRA007", "dbeDefAPP__007", "dbcbCLASS007", "dbeATTR_007", "labelAtributMaxCharsLeft", "dbeDESC_007",
        "labelShortDescMaxCharsLeft", "clbDEPEN007", "dbmDefinitionDescription", "lblParameterDefinitionIsDeleted",
        "bbDefinitionOK", "bbDefinitionCancel", "acEditDefinition", "acNewDefinition", "acDeleteDefinition",
        "acOKDefinition", "acCancelDefinition",
        // value page
        "dbtValSIFRA007", "dbtCLASS007", "dbtATTR_007", "dbtDEPEN007", "dbmParamDescription_tsValues", "dbtSIFRA107",
        "clbDEPEN107", "dbeUSERDEF1", "lblZaUporabnika", "btnLookupUser", "lOrgType", "cbOrganization",
        "siWorkingUnit", "lWorkingUnit", "siOrganizationNode", "lOrganizationNode", "dbeWKSID107",
        "dbeValueAPP__007", "frDelimitedTextViewer", "paNekonsistentnaDefinicija", "laNekonsistentnaDefinicija",
        "lblParameterValueIsDeleted", "bbValueOK", "bbValueCancel", "bbValueSaveAsDefault", "acEditValue",
        "acNewValue", "acDeleteValue", "acDeleteAllValues", "acOKValue", "acCancelValue", "acSaveValueAsDefault"};
    // Counting to exactly one catches a missing object as well as a name used twice. Searching for
    // QObject includes actions, menus and data sources, which are not widgets.
    for (const char* name : names)
        EXPECT_EQ(FWindow->findChildren<QObject*>(name).size(), 1) << name;
    EXPECT_EQ(FWindow->objectName(), "fmMainQOR");
    EXPECT_EQ(FWindow->windowTitle(), "QOR - Qorvant");
    // Members and children are the same objects.
    EXPECT_EQ(Control<QLineEdit>(*FWindow, "Edit8"), Child<QLineEdit>("Edit8"));
    // Control and findChild reach the object in different ways, so comparing the pointers shows
    // that no second grid hides behind the same name.
    EXPECT_EQ(Control<TIVardenDBGrid>(*FWindow, "dbgParamValueList"), Child<TIVardenDBGrid>("dbgParamValueList"));
}

TEST_F(MainWindowLayoutTest, PagesWithHiddenTabsAndNothingShownBeforeLogin)
{
    QTabWidget* pages = FWindow->pcParameters;
    // Asserted because the loop below reads four captions by index.
    ASSERT_EQ(pages->count(), 4);
    const QStringList captions{"&Seznam", "D&efinicija", "&Vrednost", "Pravice"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pages->tabText(i), captions[i]);
    // The window has not been shown, so isVisible would be false for all of its children. isHidden
    // is true only for a widget that is itself hidden and therefore tells the two apart.
    EXPECT_TRUE(pages->tabBar()->isHidden());
    EXPECT_TRUE(pages->isHidden());
    EXPECT_FALSE(pages->isEnabled());
    EXPECT_FALSE(FWindow->Orodja1->isEnabled());
    EXPECT_TRUE(Control<QFrame>(*FWindow, "paCriticalMessage")->isHidden());
    EXPECT_TRUE(Control<QFrame>(*FWindow, "paCriticalFilters")->isHidden());
    for (QWidget* panel : {static_cast<QWidget*>(Control<QFrame>(*FWindow, "paPodvojeneDefinicije")), static_cast<QWidget*>(Control<QFrame>(*FWindow, "paPodvojeneVrednosti")),
                           static_cast<QWidget*>(Control<QFrame>(*FWindow, "paBrisaneDefinicije")), static_cast<QWidget*>(Control<QFrame>(*FWindow, "paNekonsistentneVrednosti"))})
        EXPECT_TRUE(panel->isHidden()) << panel->objectName().toStdString();
    EXPECT_TRUE(Control<QFrame>(*FWindow, "paValuesFilter")->isHidden());
    EXPECT_EQ(FWindow->lblRights->text(), "Pravica za ažuriranje parametrov vam ni bila dodeljena. "
                                          "Posvetujte se s sistemskim administratorjem.");
    EXPECT_EQ(FWindow->lblRights->palette().color(QPalette::WindowText), QColor(Qt::red));
    // This is the built-in Slovene text. It appears only while no translator is installed, so the
    // language tests have to leave none behind.
    EXPECT_EQ(FWindow->StatusPanelText(6), "Okolje ni definirano.");
    EXPECT_EQ(FWindow->PrevActiveControl(), nullptr);
}

TEST_F(MainWindowLayoutTest, MenusAndActions)
{
    EXPECT_EQ(FWindow->acContext->text(), "&Vnos okolja");
    EXPECT_EQ(FWindow->acSQLMonitor->text(), "S&QL Monitor");
    EXPECT_EQ(FWindow->acSQLMonitor->shortcut(), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Q));
    EXPECT_EQ(FWindow->acExit->text(), "&Izhod");
    EXPECT_EQ(Control<QPushButton>(*FWindow, "bbExit")->text(), "&Izhod");
    EXPECT_TRUE(FWindow->Orodja1->actions().contains(FWindow->miContext));
    EXPECT_TRUE(FWindow->Orodja1->actions().contains(FWindow->miSQLMonitor));
    // The menu entries are the actions themselves and not copies, so text, shortcut and enabled
    // state are kept in a single place.
    EXPECT_EQ(FWindow->miContext, FWindow->acContext);
    EXPECT_EQ(FWindow->miSQLMonitor, FWindow->acSQLMonitor);
    EXPECT_TRUE(FWindow->File1->actions().contains(FWindow->miNastavitveQOR));
    EXPECT_EQ(FWindow->miNastavitveQOR->text(), "Nastavitve QOR");
    // Datoteka: the transfer of parameters, usable only after a login with right 101.
    EXPECT_EQ(FWindow->acExportParameters->text(), "I&zvoz parametrov ...");
    EXPECT_EQ(FWindow->acImportParameters->text(), "&Uvoz parametrov ...");
    for (QAction* transfer : {FWindow->acExportParameters, FWindow->acImportParameters}) {
        EXPECT_TRUE(FWindow->File1->actions().contains(transfer));
        // Nobody is logged in, so the entries are in the menu but cannot be used.
        EXPECT_FALSE(transfer->isEnabled());
    }
    // A submenu is hidden through its menuAction, the other entries directly. The visible flag of
    // an action can be read even though the window is not on screen.
    for (QAction* hidden : {FWindow->Orodjarna1->menuAction(), FWindow->Window1->menuAction(), FWindow->Podpora1,
                            FWindow->HelpAboutItem, FWindow->N2})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

TEST_F(MainWindowLayoutTest, GridsColumnsAndFilterBoxes)
{
    const TIVardenDBGrid* definitions = Control<TIVardenDBGrid>(*FWindow, "dbgParamDefinitionList");
    // The loops and checkWidths below index the columns, so a wrong count has to end the test
    // here.
    ASSERT_EQ(definitions->ColumnCount(), 8);
    const QStringList definitionTitles{"Šifra 007", "Razred", "Atribut", "Odv. 007", "Kratek opis", "Ažuriral",
                                       "Ažuriral (ime)", "Ažurirano dne"};
    // The table's widths, scaled by one factor so that every title shows whole in the titles' font.
    auto checkWidths = [](const TIVardenDBGrid* grid, const std::vector<int>& tableWidths) {
        const QHeaderView* titles = grid->TitleHeader();
        const QFontMetrics metrics(titles->font());
        // The style's header margin is counted on both sides of the title.
        const int margin = 2 * titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
        // The widest column shows the factor best; each width is rounded up.
        const size_t widest = size_t(std::max_element(tableWidths.begin(), tableWidths.end()) - tableWidths.begin());
        // Rounding distorts a wide column least: one pixel too many on 200 moves the factor by
        // 0.005, on 30 by 0.033.
        const double factor = double(grid->Column(int(widest)).Width) / tableWidths[widest];
        // Scaling may only widen: no column gets narrower than its table width.
        EXPECT_GE(factor, 1.0);
        for (size_t i = 0; i < tableWidths.size(); ++i) {
            const TColumn& column = grid->Column(int(i));
            SCOPED_TRACE(column.Title.toStdString());
            // Two pixels of tolerance cover the rounding of this column and that of the column the
            // factor was taken from.
            EXPECT_NEAR(column.Width, tableWidths[i] * factor, 2.0);
            EXPECT_GE(column.Width, metrics.horizontalAdvance(column.Title) + margin);
        }
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(definitions->Column(i).Title, definitionTitles[i]);
        EXPECT_TRUE(definitions->Column(i).Visible);
    }
    checkWidths(definitions, {50, 120, 200, 50, 180, 40, 120, 120});
    const TIVardenDBGrid* values = Control<TIVardenDBGrid>(*FWindow, "dbgParamValueList");
    ASSERT_EQ(values->ColumnCount(), 16);
    EXPECT_EQ(values->Column(14).Title, "Ažurirano dne");
    // Columns 1 to 3 and column 15 are hidden, which leaves 12 of the 16 visible.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(values->Column(i).Visible, !(i >= 1 && i <= 3) && i != 15) << i;
    // The widths of hidden columns are checked too, so the list needs an entry for each of the 16
    // columns.
    checkWidths(values, {50, 50, 80, 100, 50, 50, 120, 40, 50, 160, 80, 30, 50, 120, 120, 64});
    // Filter boxes refer to their columns by index, and the user cannot move columns to another
    // place in either grid.
    EXPECT_FALSE(definitions->HasOption(TGridOption::ColumnMove));
    EXPECT_FALSE(values->HasOption(TGridOption::ColumnMove));
    EXPECT_FALSE(values->DefaultDrawing());

    // The order follows the columns and not the numbers in the names: Edit10 comes right after
    // Edit5 because it belongs to column 5.
    const std::vector<std::pair<QString, int>> definitionFilters{{"Edit1", 0}, {"Edit2", 1},  {"Edit3", 2},
                                                                 {"Edit4", 3}, {"Edit5", 4},  {"Edit10", 5},
                                                                 {"Edit11", 6}, {"Edit12", 7}};
    ASSERT_EQ(FWindow->DefinitionFilterEdits().size(), definitionFilters.size());
    for (size_t i = 0; i < definitionFilters.size(); ++i) {
        EXPECT_EQ(FWindow->DefinitionFilterEdits()[i].EditComponent->objectName(), definitionFilters[i].first);
        EXPECT_EQ(FWindow->DefinitionFilterEdits()[i].ColumnIndex, definitionFilters[i].second);
    }
    // Nine boxes serve the 12 visible columns: 4, 7 and 11 are shown but have no filter. The
    // hidden columns have none either.
    const std::vector<std::pair<QString, int>> valueFilters{{"Edit6", 0},   {"Edit7", 5},   {"Edit8", 6},
                                                            {"Edit9", 8},   {"Edit13", 9},  {"Edit14", 10},
                                                            {"Edit15", 12}, {"Edit16", 13}, {"Edit17", 14}};
    // The sizes must agree first, since the loop uses one index for both lists.
    ASSERT_EQ(FWindow->ValueFilterEdits().size(), valueFilters.size());
    for (size_t i = 0; i < valueFilters.size(); ++i) {
        EXPECT_EQ(FWindow->ValueFilterEdits()[i].EditComponent->objectName(), valueFilters[i].first);
        EXPECT_EQ(FWindow->ValueFilterEdits()[i].ColumnIndex, valueFilters[i].second);
    }
    // Every box carries the hint and none overlaps the next one.
    for (const TFilterArray* filters : {&FWindow->DefinitionFilterEdits(), &FWindow->ValueFilterEdits()}) {
        for (size_t i = 0; i < filters->size(); ++i) {
            const QLineEdit* box = (*filters)[i].EditComponent;
            EXPECT_EQ(box->toolTip(), "(beseda%beseda) najde record, kjer se pojavita obe besedi");
            EXPECT_EQ(box->geometry().top(), 4);
            EXPECT_EQ(box->height(), 21);
            // The last box has no right-hand neighbour. Adding to i instead of subtracting from
            // the unsigned size also stays correct for an empty list.
            if (i + 1 < filters->size()) {
                EXPECT_LE(box->geometry().right(), (*filters)[i + 1].EditComponent->geometry().left());
            }
        }
    }
}

TEST_F(MainWindowLayoutTest, CreationStepsAndFilterRowSwitches)
{
    // Both filter rows start by combining their boxes with And, and the caption "A" on the two
    // buttons has to match the checked menu item.
    EXPECT_TRUE(Control<QAction>(*FWindow, "miParamDefinitions_FilterAnd")->isChecked());
    EXPECT_FALSE(Control<QAction>(*FWindow, "miParamDefinitions_FilterOr")->isChecked());
    EXPECT_TRUE(Control<QAction>(*FWindow, "miParamValues_FilterAnd")->isChecked());
    EXPECT_FALSE(Control<QAction>(*FWindow, "miParamValues_FilterOr")->isChecked());
    EXPECT_EQ(Control<QToolButton>(*FWindow, "sbParamDefinitions_FilterAndOr")->text(), "A");
    EXPECT_EQ(Control<QToolButton>(*FWindow, "sbParamValues_FilterAndOr")->text(), "A");
    EXPECT_EQ(Control<QPlainTextEdit>(*FWindow, "memoValuePreview")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(Control<QPlainTextEdit>(*FWindow, "memoValuePreview")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(Control<QLabel>(*FWindow, "lblZaUporabnika")->text().isEmpty());
    EXPECT_EQ(FWindow->gbParamDefinitionList_Height(), Control<QGroupBox>(*FWindow, "gbParamDefinitionList")->height());
    // A height of zero would satisfy the comparison above if the group had not been laid out yet,
    // so a positive height is asked for as well.
    EXPECT_GT(FWindow->gbParamDefinitionList_Height(), 0);
    EXPECT_GT(FWindow->gbParamValueList_Height(), 0);
    EXPECT_TRUE(bAppIsXEQorQor);
    // The about command shows the tool's own about box.
    std::unique_ptr<TIDialogForm> about(FWindow->IAboutDialog1->DialogClass()(FWindow.get()));
    // The dialog is created from the command's class and never shown; the cast alone tells its
    // type. It is deleted at the end of the test, before TearDown destroys its parent window.
    EXPECT_NE(dynamic_cast<TdlgQorAboutDialog*>(about.get()), nullptr);
}

TEST_F(MainWindowLayoutTest, ShownCentredWithTheFocusColoursOfTheScreen)
{
    // An earlier window may have left its colour in this global. Starting from the default shows
    // that the value checked below was set by showing this one.
    aiClFocus = cDefaultClFocus;
    FWindow->show();
    // The frame and the final position are known only once the window system has put the window on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
    const QScreen* screen = FWindow->screen();
    ASSERT_NE(screen, nullptr);
    // The distance is |dx| + |dy|. Centres are whole pixels, so odd sizes can put them off by one
    // in each direction, which makes 2 the limit. The frame counts the title bar, and the
    // available area leaves out task bars.
    EXPECT_LE((FWindow->frameGeometry().center() - screen->availableGeometry().center()).manhattanLength(), 2);
    // The same limit as in the colour cases above. On a screen of 8 bits or less aiClFocus stays
    // at its default, so a button colour is checked instead.
    if (BitsPerPixel(screen) > 8)
        EXPECT_EQ(aiClFocus, cQorFocusColor);
    else
        EXPECT_EQ(aiDefaultFocusColor, cQorLowColourButtonFocus);
    // This fixture does not restore the colours as FocusColoursTest does, so the test puts back
    // the three globals itself.
    aiClFocus = cDefaultClFocus;
    aiDefaultFocusColor = cDefaultButtonFocusColor;
    aiDefaultDownColor = cDefaultButtonDownColor;
}

TEST_F(MainWindowLayoutTest, StatusPanelsFitTheirText)
{
    // The lengths go up and down, from a sentence to nothing, to one letter, to a long text and
    // back to a short one, so a panel that only ever grows would fail. The long text has letters
    // outside ASCII.
    const QStringList texts{"Okolje ni definirano.", "", "X", "ABC, Splošna ambulanta Šiška, DELOVNA-POSTAJA-17, NUV",
                            "DEMO"};
    for (int panel : {5, 6}) {
        for (const QString& text : texts) {
            FWindow->SetStatusPanelText(panel, text);
            EXPECT_EQ(FWindow->StatusPanelText(panel), text);
            // The width is compared with the status bar's own measure, so this holds for whatever
            // font the platform supplies.
            EXPECT_EQ(FWindow->StatusPanelWidth(panel), FWindow->StatusBar->TextWidth(text))
                << panel << " " << text.toStdString();
        }
    }
    // The width is that of the text followed by "Z".
    const QFontMetrics metrics(FWindow->StatusBar->Panel(4)->font());
    // The frame takes up room on both sides of the text, hence twice its width.
    const int frame = 2 * FWindow->StatusBar->Panel(4)->frameWidth();
    FWindow->SetStatusPanelText(5, "DEMO");
    // Works the width out without TextWidth, so an error in that function cannot hide. If "DEMO"
    // took 40 pixels, "Z" 8 and the frame 1 on each side, the panel would be 50 wide.
    EXPECT_EQ(FWindow->StatusPanelWidth(5), metrics.horizontalAdvance("DEMO") + metrics.horizontalAdvance('Z') + frame);
}

} // namespace
