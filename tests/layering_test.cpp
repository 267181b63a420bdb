// What a folder of src/ may include follows from its layer. The build alone cannot see all of it: Qt's include
// root lets <QtWidgets/QWidget> compile in a library that links QtGui only, and a header needs no library at
// all. So every source file is read here, line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kCoreFolders = {"text",  "data",     "settings", "card", "print", "preview",
                                               "check", "postcode", "editor",   "run",  "host"};

// The include lines of the files in src/FOLDER (and below) that match `pattern`, as "path:line: text".
std::vector<std::string> IncludesMatching(const std::string& folder, const std::regex& pattern) {
    std::vector<std::string> found;
    const fs::path root = fs::path(VARNEL_SOURCE_DIR) / "src" / folder;
    if (!fs::exists(root))
        return found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (std::regex_search(line, pattern))
                found.push_back(fs::relative(entry.path(), VARNEL_SOURCE_DIR).string() + ":" + std::to_string(number) +
                                ": " + line);
        }
    }
    return found;
}

struct Rule {
    const char* name;
    std::vector<std::string> folders;
    const char* pattern; // an include line the folders must not have
};

TEST(Layering, NoFolderIncludesWhatItsLayerMayNotUse) {
    const std::vector<std::string> drawAndCli = {"draw", "cli"};
    std::vector<std::string> coreAndPdf = kCoreFolders;
    coreAndPdf.push_back("pdf");
    const std::vector<Rule> rules = {
        {"the core and the PDF writer include no Qt", coreAndPdf, R"(^\s*#\s*include\s*<Q)"},
        {"the core includes no layer above it", kCoreFolders, R"(^\s*#\s*include\s*"(pdf|draw|cli|ui|app|windows)/)"},
        {"the PDF writer includes no layer above it", {"pdf"}, R"(^\s*#\s*include\s*"(draw|cli|ui|app|windows)/)"},
        {"the drawing and the command line include no widgets or printer", drawAndCli,
         R"(^\s*#\s*include\s*<Qt(Widgets|PrintSupport)\b)"},
        {"the drawing includes nothing of the command line or the windows",
         {"draw"},
         R"(^\s*#\s*include\s*"(cli|ui|app|windows)/)"},
        {"the command line includes nothing of the windows", {"cli"}, R"(^\s*#\s*include\s*"(ui|app|windows)/)"},
    };
    for (const Rule& rule : rules) {
        const std::regex pattern(rule.pattern);
        std::vector<std::string> found;
        for (const std::string& folder : rule.folders)
            for (const std::string& line : IncludesMatching(folder, pattern))
                found.push_back(line);
        std::string lines;
        for (const std::string& line : found)
            lines += "\n  " + line;
        EXPECT_TRUE(found.empty()) << rule.name << ":" << lines;
    }
}

// The scan itself: a folder that is not there would make every rule pass.
TEST(Layering, ScansFoldersThatExist) {
    for (const char* folder : {"text", "print", "pdf", "draw", "cli"})
        EXPECT_TRUE(fs::is_directory(fs::path(VARNEL_SOURCE_DIR) / "src" / folder)) << folder;
    const std::regex anyInclude(R"(^\s*#\s*include)");
    EXPECT_FALSE(IncludesMatching("draw", anyInclude).empty());
}

} // namespace
