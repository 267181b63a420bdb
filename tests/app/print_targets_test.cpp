// The PDF folder that stands in for a printer: every name of the card pattern that is there (a file, a folder,
// a link that leads nowhere) is taken, a card is never written through a link, and two programs printing into
// one folder never replace each other's cards.
#include "app/print_targets.h"

#include "run/pdf_card_names.h"

#include "print/text_placement.h"
#include "support/scripted_host.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace varnel {
namespace {

using testing::ScriptedHost;

void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "print_targets_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

std::vector<TextPlacement> OneCharacterCard() {
    TextPlacement p;
    p.fontName = U"ＭＳ 明朝";
    p.fontSize = 28;
    p.x = 45;
    p.y = 17;
    p.text = U"山";
    return {p};
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stands in for the file manager that QDesktopServices would start.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    explicit UrlCatcher(std::function<void(const QUrl&)> caught) : m_caught(std::move(caught)) {}

public slots:
    void open(const QUrl& url) { m_caught(url); }

private:
    std::function<void(const QUrl&)> m_caught;
};

int PageCount(const QByteArray& pdf) {
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        pages += pdf.mid(at + 11, 1) != "s";
    return pages;
}

class PdfFolderTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("pdfs"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        m_host.setOnUnexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override { EXPECT_TRUE(m_host.unanswered().empty()); }
    QString card(const char* name) const { return m_folder + QLatin1Char('/') + QLatin1String(name); }
    // One whole job, as one press of Print makes it.
    bool printOne(PdfFolderTarget& target) {
        std::unique_ptr<PageSink> sink = target.openDocument();
        return sink && sink->drawPage(OneCharacterCard()) && sink->endDocument();
    }

    QTemporaryDir m_dir;
    QString m_folder;
    ScriptedHost m_host;
};

TEST_F(PdfFolderTargetTest, EveryEntryOfThePatternIsTaken) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNEL_FIXTURES "/app/three_records.csv"), card("card-0001.pdf")));
    ASSERT_TRUE(QDir().mkdir(card("card-0002.pdf")));
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere.pdf"));
    ASSERT_TRUE(QFile::link(elsewhere, card("card-0003.pdf"))); // leads nowhere
    PdfFolderTarget target(m_host, m_folder);
    m_host.expectMessage(PdfCardWrittenMessage(card("card-0004.pdf")));
    ASSERT_TRUE(printOne(target));
    ASSERT_TRUE(printOne(target));
    EXPECT_TRUE(ReadAll(card("card-0004.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(ReadAll(card("card-0005.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(QFileInfo(card("card-0002.pdf")).isDir());
    EXPECT_TRUE(QFileInfo(card("card-0003.pdf")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_EQ(ReadAll(card("card-0001.pdf")), ReadAll(QStringLiteral(VARNEL_FIXTURES "/app/three_records.csv")));
}

TEST_F(PdfFolderTargetTest, TwoProgramsInOneFolderKeepEachOthersCards) {
    PdfFolderTarget first(m_host, m_folder);
    PdfFolderTarget second(m_host, m_folder);
    // Both jobs under way at once: the one that ends first takes the first number, the other moves on.
    m_host.expectMessage(PdfCardWrittenMessage(card("card-0001.pdf")));
    m_host.expectMessage(PdfCardWrittenMessage(card("card-0002.pdf")));
    std::unique_ptr<PageSink> a = first.openDocument();
    std::unique_ptr<PageSink> b = second.openDocument();
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(b->drawPage(OneCharacterCard()) && b->endDocument());
    ASSERT_TRUE(a->drawPage(OneCharacterCard()) && a->drawPage(OneCharacterCard()) && a->endDocument());
    EXPECT_EQ(PageCount(ReadAll(card("card-0001.pdf"))), 1);
    EXPECT_EQ(PageCount(ReadAll(card("card-0002.pdf"))), 2);
}

// Another user of a folder that is not sticky swaps a link in for every card file as soon as it sees one. The
// file the links lead to is never written, and no card is ever seen empty under its name.
TEST_F(PdfFolderTargetTest, ALinkSwappedInForACardIsNeverWrittenThrough) {
    const QString outside = m_dir.filePath(QStringLiteral("outside.txt"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept as it is");
    }
    constexpr int kCards = 20;
    std::atomic<bool> stop = false;
    std::atomic<int> emptySeen = 0;
    std::thread racer([&] {
        const std::string target = QFile::encodeName(outside).toStdString();
        while (!stop) {
            for (int n = 1; n <= kCards + 5; ++n) {
                const std::string name = QFile::encodeName(card(CardFileName(n).c_str())).toStdString();
                struct stat st {};
                if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                    continue;
                if (st.st_size == 0)
                    ++emptySeen;
                const std::string swap = name + ".swap";
                if (::symlink(target.c_str(), swap.c_str()) == 0 && ::rename(swap.c_str(), name.c_str()) != 0)
                    ::unlink(swap.c_str());
            }
        }
    });
    PdfFolderTarget target(m_host, m_folder);
    m_host.setOnUnexpected([](const std::string&) {}); // the first card's name is the race's to decide
    for (int i = 0; i < kCards; ++i)
        printOne(target);
    stop = true;
    racer.join();
    EXPECT_EQ(ReadAll(outside), QByteArray("kept as it is"));
    EXPECT_EQ(emptySeen.load(), 0);
}

TEST_F(PdfFolderTargetTest, AFailedJobLeavesNoFileBehind) {
    PdfFolderTarget target(m_host, m_folder);
    {
        std::unique_ptr<PageSink> unfinished = target.openDocument();
        ASSERT_TRUE(unfinished);
        ASSERT_TRUE(unfinished->drawPage(OneCharacterCard()));
    }
    {
        std::unique_ptr<PageSink> empty = target.openDocument();
        ASSERT_TRUE(empty);
        EXPECT_FALSE(empty->endDocument()); // no page
    }
    EXPECT_EQ(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
    // The failed jobs told nothing; the first card written tells its name.
    m_host.expectMessage(PdfCardWrittenMessage(card("card-0001.pdf")));
    ASSERT_TRUE(printOne(target));
    EXPECT_EQ(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"card-0001.pdf"});
}

TEST_F(PdfFolderTargetTest, TheFirstCardNamesItsFileAndCanOpenTheFolder) {
    QUrl opened;
    UrlCatcher catcher([&](const QUrl& url) { opened = url; });
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    PdfFolderTarget target(m_host, m_folder);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNEL_FIXTURES "/app/three_records.csv"), card("card-0042.pdf")));
    const std::u32string message = PdfCardWrittenMessage(card("card-0043.pdf"));
    EXPECT_NE(message.find(U"card-0043.pdf"), std::u32string::npos);
    EXPECT_NE(message.find(QDir::toNativeSeparators(QFileInfo(m_folder).absoluteFilePath()).toStdU32String()),
              std::u32string::npos);
    m_host.expectMessage(message);
    m_host.openFolderAnswer = true;
    ASSERT_TRUE(printOne(target));
    ASSERT_TRUE(printOne(target)); // told once
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(opened, QUrl::fromLocalFile(QFileInfo(m_folder).absoluteFilePath()));
}

} // namespace
} // namespace varnel

#include "print_targets_test.moc"
