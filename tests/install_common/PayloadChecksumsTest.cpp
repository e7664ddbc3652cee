#include <gtest/gtest.h>

#include "install_common/PayloadChecksums.h"
#include "platform/TempDriveFileSystem.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::install;

namespace {

class PayloadChecksumsTest : public ::testing::Test {
 protected:
  void put(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(fs.createDirectories(path.substr(0, path.rfind('\\'))));
    ASSERT_TRUE(fs.writeFile(path, bytes));
  }
  platform::TempDriveFileSystem fs;
};

}  // namespace

// The list covers the files and whole folders it is given below the installer folder, is
// read back as written, and sha256sum accepts it in that folder, names with a line break
// included.
TEST_F(PayloadChecksumsTest, ListsThePayloadAsSha256sumChecksIt) {
  const std::string root = "C:\\Installs\\";
  put(root + "Install\\Demo\\Moduls\\gds32.dll", "module");
  put(root + "Install\\Demo\\Files\\{INSTALLDIR}\\Справка\\index.htm", "<html>");
  put(root + "Install\\Demo\\Files\\{INSTALLDIR}\\Справка\\img\\a\nb.png", "png");
  put("C:\\elsewhere.txt", "not in the installer folder");
  PayloadChecksums list;
  ASSERT_TRUE(list.add(fs, root,
                       {root + "Install\\Demo\\Moduls\\gds32.dll",
                        root + "Install\\Demo\\Files\\{INSTALLDIR}\\Справка",
                        root + "Install\\Demo\\Moduls\\gds32.dll", "C:\\elsewhere.txt"}));
  std::vector<std::string> paths;
  for (const PayloadChecksums::Entry& e : list.entries)
    paths.push_back(e.path);
  EXPECT_EQ(paths, (std::vector<std::string>{
                       "Install/Demo/Moduls/gds32.dll",
                       "Install/Demo/Files/{INSTALLDIR}/Справка/img/a\nb.png",
                       "Install/Demo/Files/{INSTALLDIR}/Справка/index.htm",
                   }));
  EXPECT_EQ(list.text().substr(0, 66),
            "120970d812836f19888625587a4606a5ad23cef31c8684e601771552548fc6b9  ")
      << "module digest";
  PayloadChecksums back = PayloadChecksums::parse(list.text());
  ASSERT_EQ(back.entries.size(), 3u);
  EXPECT_EQ(back.entries[1].path, list.entries[1].path);
  EXPECT_EQ(back.entries[1].sha256, list.entries[1].sha256);

  ASSERT_TRUE(fs.writeFile(root + "demo.sha256", list.text()));
  std::string out;
  EXPECT_EQ(test::runCommand("cd '" + fs.native(root).string() + "' && sha256sum -c demo.sha256",
                             &out, true),
            0)
      << out;
  put(root + "Install\\Demo\\Moduls\\gds32.dll", "changed");
  EXPECT_NE(test::runCommand("cd '" + fs.native(root).string() + "' && sha256sum -c demo.sha256",
                             &out, true),
            0);
  EXPECT_EQ(PayloadChecksums::pathFor("C:\\Installs\\sklad.isr"), "C:\\Installs\\sklad.sha256");
}

TEST_F(PayloadChecksumsTest, LinesThatDoNotParseAreLeftOut) {
  const std::string digest(64, 'a');
  PayloadChecksums list = PayloadChecksums::parse(
      digest + "  ok.txt\r\n" + digest + " *binary.dat\n" + "short  x\n" + digest + "x  bad\n" +
      "\\" + digest + "  esc\\\\aped\\nname\n" + digest + "  \n");
  std::vector<std::string> paths;
  for (const PayloadChecksums::Entry& e : list.entries)
    paths.push_back(e.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"ok.txt", "binary.dat", "esc\\aped\nname"}));
}
