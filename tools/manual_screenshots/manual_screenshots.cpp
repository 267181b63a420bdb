// Renders the pictures of the user's manual from the program itself: the main window with a sample list, and
// each window the manual shows, opened from its menu item as a user opens it, so the pictures follow the
// windows whenever they change. Run through tools/manual-screenshots; the argument is the folder to write to.
#include "app/main_window.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "draw/font_map.h"
#include "host/host.h"
#include "text/codec.h"
#include "ui/qt_host.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

using namespace varnel;

namespace {

// Every question gets its first answer, every open dialog the file named for it; messages go to the terminal,
// since no one is there to read a box.
class AnsweringHost : public Host {
public:
    std::string nextOpen;

    void showMessage(std::u32string_view text) override { std::cerr << "message: " << ToUtf8(text) << "\n"; }
    bool askOkCancel(std::u32string_view) override { return true; }
    std::optional<std::size_t> chooseFromList(std::u32string_view, const std::vector<std::u32string>&) override {
        return 0;
    }
    int askThreeButtons(std::u32string_view, std::u32string_view, std::u32string_view, std::u32string_view) override {
        return 1;
    }
    std::optional<std::string> chooseOpenFile(std::u32string_view) override { return nextOpen; }
    std::optional<std::string> chooseSaveFile(std::u32string_view, const std::string&) override { return std::nullopt; }
    void beep() override {}
    void setBusy(bool) override {}
};

// Made-up people at real addresses, so the postcode check has nothing to say about them; the last address is
// too long for its columns, which the list check then shows.
const char32_t* const kSampleList =
    U"\"山田　太郎\",\"100-0001\",\"東京都千代田区千代田\",\"１－１\",\"\"\r\n"
    U"\"鈴木　花子\",\"530-0001\",\"大阪府大阪市北区梅田\",\"３－４－５\",\"梅田ハイツ１０２号\"\r\n"
    U"\"佐藤　一郎\",\"460-0002\",\"愛知県名古屋市中区丸の内\",\"２－１７－２２\",\"\"\r\n"
    U"\"高橋　美咲\",\"060-0001\",\"北海道札幌市中央区北一条西\",\"２－１\",\"\"\r\n"
    U"\"田中　健\",\"980-0811\",\"宮城県仙台市青葉区一番町四丁目一番二十五号\","
    U"\"東二番丁スクエアビルディング北棟二十一階\",\"仙台支店内　営業部　第二営業課\"\r\n";

// A spreadsheet's export: its own column order and a header line.
const char* const kSpreadsheetExport = "氏名,連名,郵便番号,住所,番地,建物\r\n"
                                       "山田太郎,花子,100-0001,東京都千代田区千代田,1-1,\r\n"
                                       "鈴木花子,,530-0001,大阪府大阪市北区梅田,3-4-5,梅田ハイツ102号\r\n";

bool WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

std::string Path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Small files: the pictures are flat colours and text, which PNG's strongest compression keeps small.
bool Save(QWidget* widget, const QString& path) {
    QApplication::processEvents();
    const QImage image =
        widget->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (!image.save(path, "PNG", 0)) {
        std::cerr << "cannot write " << path.toStdString() << "\n";
        return false;
    }
    std::cout << path.toStdString() << "  " << image.width() << "x" << image.height() << "\n";
    return true;
}

// Triggers a menu item whose window opens modally, lets `prepare` fill it in, keeps its picture and closes it.
bool ShotOfModal(MainWindow& window, const char* item, const QString& path,
                 const std::function<void(QWidget*)>& prepare = {}) {
    QAction* action = window.findChild<QAction*>(QString::fromLatin1(item));
    if (!action) {
        std::cerr << "no menu item " << item << "\n";
        return false;
    }
    bool saved = false;
    QTimer::singleShot(200, &window, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            std::cerr << item << " opened no window\n";
            return;
        }
        if (prepare)
            prepare(modal);
        QTest::qWait(100);
        saved = Save(modal, path);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    action->trigger();
    return saved;
}

void Press(QWidget* window, const char* name) {
    if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name)))
        button->click();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: manual_screenshots OUTPUT_FOLDER\n";
        return 2;
    }
    LoadQtJapaneseTranslations(app);
    InstallJapaneseFontSubstitutes();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir work;
    if (!QDir().mkpath(out.path()) || !work.isValid()) {
        std::cerr << "cannot make the folder " << argv[1] << "\n";
        return 1;
    }
    const QString list = work.filePath(QStringLiteral("年賀状.csv"));
    const QString exported = work.filePath(QStringLiteral("export.csv"));
    if (!WriteFile(list, EncodeCp932(kSampleList)) || !WriteFile(exported, kSpreadsheetExport))
        return 1;

    ProgramState state;
    AnsweringHost host;
    DesktopPrintTarget target(host, work.filePath(QStringLiteral("pdfs")), true);
    MainWindow window(state, host, target, Path(work.filePath(QStringLiteral("varnel32.ini"))));
    if (!window.startUp())
        return 1;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    bool ok = true;
    host.nextOpen = Path(list);
    window.findChild<QAction*>(QStringLiteral("menOpenKj"))->trigger();
    window.goToRecordIndex(1);
    ok &= Save(&window, out.filePath(QStringLiteral("main-window.png")));

    ok &= ShotOfModal(window, "menHensyu", out.filePath(QStringLiteral("editor.png")));
    ok &= ShotOfModal(window, "menPropaty", out.filePath(QStringLiteral("settings.png")));
    host.nextOpen = Path(exported);
    ok &= ShotOfModal(window, "menInportst", out.filePath(QStringLiteral("import.png")), [](QWidget* w) {
        Press(w, "comMihon");
        Press(w, "comMidasi");
    });
    ok &= ShotOfModal(window, "menCheck", out.filePath(QStringLiteral("check.png")));
    ok &= ShotOfModal(window, "menRenzoku", out.filePath(QStringLiteral("range.png")), [](QWidget* w) {
        if (auto* start = w->findChild<QScrollBar*>(QStringLiteral("scrRezokStart")))
            start->setValue(2);
    });
    // Closed without ＯＫ, so no joint name is left pending on the list.
    ok &= ShotOfModal(window, "memKaniRen", out.filePath(QStringLiteral("joint-name.png")), [](QWidget* w) {
        if (auto* name = w->findChild<QLineEdit*>(QStringLiteral("txtKaniRenmei")))
            name->setText(QStringLiteral("　　花子"));
    });
    return ok ? 0 : 1;
}
