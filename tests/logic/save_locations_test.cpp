// Where save dialogs start and the names they propose.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/paths.h"
#include "data/save_locations.h"
#include "data/settings.h"
#include "data_module_fixture.h"

namespace bw {
namespace {

// A home with an XDG user-dirs file naming its Documents folder, for the life of the test.
class SaveLocationsTest : public test::DataFolderTest {
 protected:
  // The base SetUp runs first. Then HOME and XDG_CONFIG_HOME are pointed at the temporary home,
  // and a user-dirs file names $HOME/Papers as Documents. The Papers folder itself is not created,
  // so each test decides whether Documents exists. The old values are kept for TearDown.
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_TRUE(home_.isValid());
    saved_home_ = qgetenv("HOME");
    saved_config_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + QStringLiteral("/.config")).toUtf8());
    ASSERT_TRUE(QDir().mkpath(home_.path() + QStringLiteral("/.config")));
    QFile dirs(home_.path() + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    dirs.close();
    documents_ = home_.path() + QStringLiteral("/Papers");
  }
  // Restores the environment; an XDG_CONFIG_HOME that was empty is unset rather than set to empty.
  // Clearing the open show id keeps one test's show out of the names proposed in the next.
  void TearDown() override {
    qputenv("HOME", saved_home_);
    if (saved_config_.isEmpty())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", saved_config_);
    SetOpenShowId(QString());
  }

  QTemporaryDir home_;
  QByteArray saved_home_, saved_config_;
  QString documents_;
};

TEST_F(SaveLocationsTest, DialogsStartInDocumentsThenInTheFolderUsedLast) {
  IniFile ini = SettingsFile();
  // The XDG folder once it exists; the home folder until then.
  EXPECT_EQ(SaveFolder(ini), QDir::homePath());
  ASSERT_TRUE(QDir().mkpath(documents_));
  EXPECT_EQ(SaveFolder(ini), documents_);

  // Never the program's data folder.
  EXPECT_FALSE(SaveFolder(ini).startsWith(DataPaths::Root()));

  const QString elsewhere = home_.path() + QStringLiteral("/Club/2025");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  // RememberSaveFolder takes the chosen file's full path and keeps only its folder, here
  // Club/2025.
  ASSERT_TRUE(RememberSaveFolder(ini, elsewhere + QStringLiteral("/TST-00001 Breed catalog.pdf")));
  EXPECT_EQ(SaveFolder(SettingsFile()), elsewhere);  // kept in the settings file

  // A remembered folder that is gone sends the dialog back to Documents.
  ASSERT_TRUE(QDir(home_.path() + QStringLiteral("/Club")).removeRecursively());
  EXPECT_EQ(SaveFolder(ini), documents_);
}

// Each case gives a show id, a product, an extension and the name expected. The extension may come
// with or without its dot. Characters that cannot stand in a file name, such as / : and ?, become
// "-", and runs of spaces collapse to one with the ends trimmed. ShowIdText trims the prefix and
// pads the number to five digits; an empty prefix or a zero number gives an empty id.
TEST_F(SaveLocationsTest, ProposedNamesSayWhichShowAndProduct) {
  struct Case {
    const char* show_id;
    const char* product;
    const char* extension;
    const char* name;
  };
  const Case cases[] = {
      {"TST-00001", "Breed catalog", "pdf", "TST-00001 Breed catalog.pdf"},
      {"TST-00001", "Sweepstakes catalog", ".rtf", "TST-00001 Sweepstakes catalog.rtf"},
      {"", "Class Counts", ".txt", "Class Counts.txt"},                              // no show open
      {"TST-00001", "", "pdf", "TST-00001.pdf"},                                     //
      {"", "", "txt", "Benchwick.txt"},                                              //
      {"TST-00001", "Ring 1/2: Judges?", "rtf", "TST-00001 Ring 1-2- Judges-.rtf"},  // no folder
      {"TST-00001", "  Exhibitor   Index ", "pdf", "TST-00001 Exhibitor Index.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProposedSaveName(QLatin1String(c.show_id), QLatin1String(c.product),
                               QLatin1String(c.extension)),
              QLatin1String(c.name));
  }
  EXPECT_EQ(ShowIdText(QStringLiteral("TST"), 1), u"TST-00001");
  EXPECT_EQ(ShowIdText(QStringLiteral(" ABC "), 12345), u"ABC-12345");
  EXPECT_TRUE(ShowIdText(QString(), 3).isEmpty());
  EXPECT_TRUE(ShowIdText(QStringLiteral("ABC"), 0).isEmpty());
}

// SaveFileRequest proposes the starting folder and a full file name by the same rules as
// ProposedSaveName. prompt_ scripts the next file dialog: CancelFile makes it return nothing, and
// AnswerFile makes it return the given path.
TEST_F(SaveLocationsTest, ChosenFolderIsRememberedAndACancelIsNot) {
  ASSERT_TRUE(QDir().mkpath(documents_));
  const FileRequest request = SaveFileRequest(
      QStringLiteral("Save As"), QStringLiteral("PDF files (*.pdf)|*.pdf"), QStringLiteral("pdf"),
      QStringLiteral("Breed catalog"), QStringLiteral("TST-00001"));
  EXPECT_EQ(request.mode, FileRequest::Mode::kSave);
  EXPECT_EQ(request.folder, documents_);
  EXPECT_EQ(request.file_name, documents_ + QStringLiteral("/TST-00001 Breed catalog.pdf"));

  prompt_.CancelFile();
  // A cancelled dialog gives no value and must leave the remembered folder unchanged.
  EXPECT_FALSE(ChooseSaveFile(request).has_value());
  EXPECT_EQ(SaveFolder(SettingsFile()), documents_);

  const QString other = home_.path() + QStringLiteral("/Shows");
  ASSERT_TRUE(QDir().mkpath(other));
  prompt_.AnswerFile(other + QStringLiteral("/mine.pdf"));
  EXPECT_EQ(ChooseSaveFile(request), other + QStringLiteral("/mine.pdf"));
  // OpenShowId() is empty here, so the proposed name has no show prefix, while the folder comes
  // from the file chosen last.
  const FileRequest next =
      SaveFileRequest(QStringLiteral("Save As"), QStringLiteral("Text files (*.rtf)|*.rtf"),
                      QStringLiteral(".rtf"), QStringLiteral("Breed catalog"), OpenShowId());
  EXPECT_EQ(next.folder, other);
  EXPECT_EQ(next.file_name, other + QStringLiteral("/Breed catalog.rtf"));
}

}  // namespace
}  // namespace bw
