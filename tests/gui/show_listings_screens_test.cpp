// The show listing windows over the demo show: caption, first lines, what the walk leaves the
// show table in, and a picture of each window for a look by eye (BW_SCREENSHOTS=folder).
#include <QPrinter>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "../logic/data_module_fixture.h"
#include "communication/show_listings.h"
#include "communication/show_listings_form.h"
#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/show_files.h"

namespace bw {
namespace {

using test::DataFolderTest;

// Fixture whose tests each start from the data folder with the data module started, demo data
// generated and the demo show opened, so every listing has entries to walk.
class ShowListingScreensTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // ASSERT ends SetUp on a failed startup, before demo generation writes into the module.
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    const DemoResult demo = GenerateDemoData(dm_);
    ASSERT_TRUE(demo.ok) << demo.error.toStdString();
    // Opening the generated show is what gives TzDbf1 the entries the listings read.
    ASSERT_EQ(OpenShowFile(dm_, demo.show_path).outcome, OpenShowOutcome::kOpened);
  }
  Tdmod dm_;
};

TEST_F(ShowListingScreensTest, EachListingInItsWindow) {
  const struct {
    ShowListingKind kind;
    const char* caption;
    const char* first_line;
    const char* picture;
  } cases[] = {
      {ShowListingKind::kNotes, "List Of Special Notes", "Special Notes in Database", "notes"},
      {ShowListingKind::kPrePaid, "Pre-Paid Catalogs Listing", "Pre-Paid Catalogs Ordered",
       "prepaid"},
      {ShowListingKind::kOwnerEmails, "Email Addresses Only Listing for Show Entries",
       "Owner Email Addresses in Current Show", "owner_emails"},
      {ShowListingKind::kVerifyByName, "Verify Data Input Listing",
       "Verify Data Input of Entries - Sort Order is by Owner's Last Name", "verify"},
      {ShowListingKind::kEmailStrings, "String of Emails", "Email Addresses in Show Database",
       "email_strings"},
  };
  // Setting a known tag before any listing runs lets each pass check that the walk restored it.
  dm_.TzDbf1().SetOrderToTag("ARMBAND");
  for (const auto& c : cases) {
    // Failures inside the loop carry the caption of the case that produced them.
    SCOPED_TRACE(c.caption);
    TListingWindow window(ShowListingOptions(c.kind));
    // The window is built from the same options per kind, then filled from dm_.
    PrepareShowListing(dm_, c.kind, window);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_TRUE(window.IsRich());
    // Only the opening line is pinned, so the body can vary with the demo data.
    EXPECT_TRUE(window.TextEdit()->toPlainText().startsWith(QString::fromUtf8(c.first_line)));
    // The walk leaves the entry screen's order alone and the table on its first entry.
    EXPECT_EQ(dm_.TzDbf1().CurrentTag(), "ARMBAND");
    // Without BW_SCREENSHOTS set, only the checks above run and no files are written.
    const QString folder = qEnvironmentVariable("BW_SCREENSHOTS");
    if (!folder.isEmpty()) {
      window.show();
      // For kNotes this writes folder/listing_notes.png, with a matching .pdf below.
      window.grab().save(folder + QStringLiteral("/listing_") + QString::fromLatin1(c.picture) +
                         QStringLiteral(".png"));
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setPageOrientation(ShowListingOptions(c.kind).orientation);
      printer.setOutputFileName(folder + QStringLiteral("/listing_") +
                                QString::fromLatin1(c.picture) + QStringLiteral(".pdf"));
      // PrintTo must report at least one for every kind.
      EXPECT_GE(window.PrintTo(printer), 1);
    }
  }
  // kVerifyByRecord is not in the loop, so only its orientation is checked here.
  EXPECT_EQ(ShowListingOptions(ShowListingKind::kNotes).orientation, QPageLayout::Landscape);
  EXPECT_EQ(ShowListingOptions(ShowListingKind::kVerifyByRecord).orientation,
            QPageLayout::Portrait);
}

}  // namespace
}  // namespace bw
