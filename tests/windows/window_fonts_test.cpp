// The windows' own fonts, made from a face named as the settings name faces: Qt is handed an installed family,
// so it never sorts every installed font for a name it cannot find, and the face drawn is the one the stored
// name has always been drawn with here.
#include "draw/font_map.h"
#include "settings/sender_lines.h"
#include "support/print_run_rig.h"
#include "windows/about_box.h"
#include "windows/edit_window.h"
#include "windows/file_form_window.h"
#include "windows/format_description_window.h"
#include "windows/import_settings_window.h"
#include "windows/joint_name_window.h"
#include "windows/options_dialog.h"
#include "windows/range_print_window.h"
#include "windows/sender_input_window.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include <functional>
#include <memory>

using namespace varnel;
using varnel::testing::PrintRunRig;

namespace {

using MakeWindow = std::function<std::unique_ptr<QWidget>(PrintRunRig&)>;

// Builds each listed window by its object name and checks that its font, or that of one control in
// it, names an installed family and resolves to the expected face. The data function supplies
// window, control, stored face name, size and drawn face; the test passes the window name through
// here to get a factory and runs it on a fresh PrintRunRig. The factories capture nothing and take
// the book, settings, run and host from the rig, which therefore has to outlive the window. An
// unknown name yields an empty function, which the test checks before calling.
MakeWindow Made(const QString& window) {
    using W = std::unique_ptr<QWidget>;
    if (window == QLatin1String("frmAbout"))
        return [](PrintRunRig&) -> W { return std::make_unique<AboutBox>(); };
    // The callback does nothing, as the test only constructs the window and reads its font.
    if (window == QLatin1String("frmEdit"))
        return [](PrintRunRig& r) -> W { return std::make_unique<EditWindow>(r.state.book, r.host, [](int) {}); };
    if (window == QLatin1String("frmFileForm"))
        return [](PrintRunRig& r) -> W { return std::make_unique<FileFormWindow>(r.state.book); };
    if (window == QLatin1String("frmSetsumei"))
        return [](PrintRunRig&) -> W { return std::make_unique<FormatDescriptionWindow>(); };
    if (window == QLatin1String("frmInport"))
        return [](PrintRunRig& r) -> W { return std::make_unique<ImportSettingsWindow>(r.state.settings, r.host); };
    if (window == QLatin1String("frmKaniRenmei"))
        return [](PrintRunRig& r) -> W { return std::make_unique<JointNameWindow>(r.state.book, r.run); };
    if (window == QLatin1String("frmOptions"))
        return [](PrintRunRig& r) -> W { return std::make_unique<OptionsDialog>(r.state.settings, r.host); };
    if (window == QLatin1String("frmRenzoku"))
        return [](PrintRunRig& r) -> W { return std::make_unique<RangePrintWindow>(r.run, r.state.book, r.host); };
    // Empty lines are enough here, since only the font is looked at.
    if (window == QLatin1String("frmSasidasiInput"))
        return [](PrintRunRig& r) -> W { return std::make_unique<SenderInputWindow>(r.state.settings, SenderLines{}); };
    return {};
}

} // namespace

class WindowFontsTest : public QObject {
    Q_OBJECT

private slots:
    // The substitutes must be in place before the first row: the windows' fonts and the plain
    // QFont made from the stored name are both resolved afterwards.
    void initTestCase() { InstallJapaneseFontSubstitutes(); }
    void drawnWithTheFaceTheStoredNameStandsFor_data();
    void drawnWithTheFaceTheStoredNameStandsFor();
};

void WindowFontsTest::drawnWithTheFaceTheStoredNameStandsFor_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control"); // empty: the window's own font
    QTest::addColumn<QString>("stored");
    // The sizes are compared as doubles, which QCOMPARE does with a tolerance, so 10.2 need not
    // match to the last bit.
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("drawn");
    const QString pGothic = QStringLiteral("ＭＳ Ｐゴシック");
    // The one window whose own font is not 9 points.
    QTest::newRow("about box") << "frmAbout"
                               << "" << pGothic << 10.2 << "IPAPGothic";
    QTest::newRow("record editor") << "frmEdit"
                                   << "" << pGothic << 9.0 << "IPAPGothic";
    QTest::newRow("file form") << "frmFileForm"
                               << "" << pGothic << 9.0 << "IPAPGothic";
    QTest::newRow("format description") << "frmSetsumei"
                                        << "" << pGothic << 9.0 << "IPAPGothic";
    QTest::newRow("import settings") << "frmInport"
                                     << "" << pGothic << 9.0 << "IPAPGothic";
    QTest::newRow("joint name") << "frmKaniRenmei"
                                << "" << pGothic << 9.0 << "IPAPGothic";
    // The one row that names a control: this box has a Mincho face of its own at 10.2 points,
    // while its window, in the row above, uses 9 point Gothic.
    QTest::newRow("joint name, its box") << "frmKaniRenmei"
                                         << "txtKaniRenmei"
                                         << "ＭＳ 明朝" << 10.2 << "IPAMincho";
    QTest::newRow("settings") << "frmOptions"
                              << "" << pGothic << 9.0 << "IPAPGothic";
    QTest::newRow("range printing") << "frmRenzoku"
                                    << "" << pGothic << 9.0 << "IPAPGothic";
    QTest::newRow("sender") << "frmSasidasiInput"
                            << "" << pGothic << 9.0 << "IPAPGothic";
}

void WindowFontsTest::drawnWithTheFaceTheStoredNameStandsFor() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, stored);
    QFETCH(double, points);
    QFETCH(QString, drawn);
    // Declared before the window so that it is destroyed after it.
    PrintRunRig rig;
    const MakeWindow make = Made(window);
    // Stops a row whose window name has no factory, since calling an empty std::function throws.
    QVERIFY(make);
    const std::unique_ptr<QWidget> made = make(rig);
    // Ties the factory to its row: a name matched to the wrong class would otherwise have the
    // wrong window's font checked.
    QCOMPARE(made->objectName(), window);
    // A control name that is not found gives null, which the next check catches before the font is
    // read.
    const QWidget* widget = control.isEmpty() ? made.get() : made->findChild<QWidget*>(control);
    QVERIFY(widget);
    const QFont font = widget->font();
    // The family Qt is given is installed: the font map's first face for the stored name.
    QCOMPARE(font.family(), InstalledCardFamilies(stored).value(0));
    QVERIFY(QFontDatabase::hasFamily(font.family()));
    QCOMPARE(font.pointSizeF(), points);
    // Drawn as the stored name itself is drawn once Qt has found its substitute.
    QCOMPARE(QFontInfo(font).family(), drawn);
    // Takes the other route, from the stored name through the installed substitutes, and must
    // arrive at the same face.
    QCOMPARE(QFontInfo(QFont(stored)).family(), drawn);
    // Comes last so that it covers whatever making the window asked of the rig's host.
    QCOMPARE(rig.unexpected, QStringList{});
}

QTEST_MAIN(WindowFontsTest)
#include "window_fonts_test.moc"
