// Index files written by the engine read the same through Perl's XBase::Index: same keys, same
// order, same record numbers, numeric and date keys decoding to the values put in; after a fresh
// build and after many inserts and removals with node splits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "mdx_test_util.h"
#include "storage/mdx_file.h"
#include "test_util.h"

namespace {

using mdxtest::CharTag;
using mdxtest::Item;
using mdxtest::TypedTag;
using mdxtest::WalkForward;

// Dumps every item of each tag as "hexkey recno value": XBase returns raw keys for .mdx files,
// so numeric keys are decoded here from their packed digits and dates from their double,
// independently of the engine's own decoders.
const char* kDumpScript = R"PERL(
use strict;
use XBase::Index;
my ($file, @tags) = @ARGV;
sub number {
  my @b = unpack('C*', shift);
  my $count = ($b[1] >> 2) & 0x1f;
  return '0' if $count == 0;
  my $digits = substr(join('', map { sprintf '%02x', $_ } @b[2 .. 11]), 0, $count);
  return (($b[1] & 0x80) ? '-' : '') . '0.' . $digits . 'e' . ($b[0] - 0x34);
}
for my $tag (@tags) {
  my $index = XBase::Index->new($file, 'tag' => $tag) or die XBase::Index->errstr;
  my $type = $index->{'active'}{'key_type_1'};
  $index->prepare_select or die $index->errstr;
  print "TAG $tag\n";
  while (my ($key, $recno) = $index->fetch) {
    my $value = $type eq 'N' ? number($key) : $type eq 'D' ? unpack('d<', $key) : '-';
    print unpack('H*', $key), " $recno $value\n";
  }
}
)PERL";

// The first item XBase finds for each search text in an ascending character tag.
const char* kSeekScript = R"PERL(
use strict;
use XBase::Index;
my ($file, $tag, @texts) = @ARGV;
my $index = XBase::Index->new($file, 'tag' => $tag) or die XBase::Index->errstr;
for my $text (@texts) {
  $index->prepare_select_eq($text) or die $index->errstr;
  my ($key, $recno) = $index->fetch;
  print defined $recno ? unpack('H*', $key) . " $recno\n" : "none\n";
}
)PERL";

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

struct Dumped {
  std::string hex_key;
  uint32_t recno;
  std::string value;
};

bool HaveXBase() {
  return bwtest::RunCommand("perl -MXBase::Index -e 1 2>/dev/null") == 0;
}

class MdxInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXBase()) GTEST_SKIP() << "Perl's XBase::Index is not installed";
    path_ = dir_.File("entries.mdx");
    bwtest::WriteAll(dir_.File("dump.pl"), kDumpScript);
    bwtest::WriteAll(dir_.File("seek.pl"), kSeekScript);
  }

  std::map<std::string, std::vector<Dumped>> Dump(const std::vector<std::string>& tags) {
    std::string cmd = "perl " + bwtest::Quote(dir_.File("dump.pl")) + " " + bwtest::Quote(path_);
    for (const std::string& t : tags) cmd += " " + t;
    std::string out;
    EXPECT_EQ(bwtest::RunCommand(cmd + " 2>&1", &out), 0) << out;
    std::map<std::string, std::vector<Dumped>> result;
    std::istringstream in(out);
    std::string word, current;
    while (in >> word) {
      if (word == "TAG") {
        in >> current;
        result[current];
        continue;
      }
      Dumped d;
      d.hex_key = word;
      in >> d.recno >> d.value;
      result[current].push_back(d);
    }
    return result;
  }

  // Our walk of every tag against XBase's, and the values XBase decodes against the values
  // each record was given.
  void Compare(const char* when) {
    auto file = tz::MdxFile::Open(path_);
    std::vector<std::string> names;
    for (int t = 0; t < file->TagCount(); ++t) names.push_back(file->Tag(t).def.name);
    auto dumped = Dump(names);
    for (int t = 0; t < file->TagCount(); ++t) {
      SCOPED_TRACE(std::string(when) + ", tag " + names[t]);
      std::vector<Item> ours = WalkForward(*file, t);
      const std::vector<Dumped>& theirs = dumped[names[t]];
      ASSERT_EQ(theirs.size(), ours.size());
      ASSERT_GT(ours.size(), 100u);
      for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(theirs[i].hex_key, Hex(ours[i].key)) << "item " << i;
        ASSERT_EQ(theirs[i].recno, ours[i].recno) << "item " << i;
        char type = file->Tag(t).def.key_type;
        if (type == 'N') {
          double expected = numbers_.at(ours[i].recno);
          ASSERT_NEAR(std::stod(theirs[i].value), expected, 1e-9) << "record " << ours[i].recno;
        } else if (type == 'D') {
          ASSERT_EQ(std::stol(theirs[i].value), days_.at(ours[i].recno));
        }
      }
    }
  }

  std::string NameOf(std::mt19937& rng) {
    static const char* last[] = {"SMITH",
                                 "O'NEIL",
                                 "BROWN",
                                 "MUELLER",
                                 "\x9a"
                                 "BERG",
                                 "JONES"};
    static const char* first[] = {"ANN", "BOB", "CY", "DEE", "EVE"};
    return tz::CharKey(std::string(last[rng() % 6]) + first[rng() % 5] + std::to_string(rng() % 50),
                       30);
  }

  void AddRecord(uint32_t r, std::mt19937& rng,
                 const std::function<void(int, const std::string&)>& add) {
    std::string name = NameOf(rng);
    double number = (static_cast<double>(rng() % 4001) - 2000) / 8.0;  // fractions, zero, signs
    long day = rng() % 20 == 0 ? 0 : 2440000 + static_cast<long>(rng() % 20000);
    numbers_[r] = number;
    days_[r] = day;
    names_[r] = name;
    add(0, name);
    add(1, name);
    add(2, tz::NumericKey(number, 3));
    add(3, tz::NumericKey(number, 3));
    add(4, tz::DateKey(day));
    add(5, tz::CharKey(std::to_string(rng() % 900), 3));
  }

  std::vector<tz::TagDef> Defs() {
    return {CharTag("NAME", 30),      CharTag("NAMEDESC", 30, true),
            TypedTag("ARMBAND", 'N'), TypedTag("ARMDESC", 'N', true, true),
            TypedTag("BORN", 'D'),    CharTag("SRTKEY", 3, false, true)};
  }

  bwtest::TempDir dir_;
  std::string path_;
  std::map<uint32_t, double> numbers_;
  std::map<uint32_t, long> days_;
  std::map<uint32_t, std::string> names_;
};

TEST_F(MdxInterop, FreshBuildAndManyInsertsReadTheSame) {
  std::mt19937 rng(2024);
  {
    tz::MdxBuilder b(path_, "ENTRIES", Defs(), 3000);
    for (uint32_t r = 1; r <= 3000; ++r) {
      AddRecord(r, rng, [&](int tag, const std::string& key) { b.Add(tag, key, r); });
    }
    b.Finish();
  }
  Compare("fresh build");

  {
    auto file = tz::MdxFile::Open(path_);
    // Changed records: old keys out, new keys in, as the table object does on a post.
    for (uint32_t r = 1; r <= 3000; r += 7) {
      std::string old_name = names_[r];
      ASSERT_TRUE(file->Remove(0, old_name, r));
      ASSERT_TRUE(file->Remove(1, old_name, r));
      names_[r] = NameOf(rng);
      ASSERT_EQ(file->Insert(0, names_[r], r), tz::InsertResult::kInserted);
      ASSERT_EQ(file->Insert(1, names_[r], r), tz::InsertResult::kInserted);
    }
    // Appended records split nodes in every tag.
    for (uint32_t r = 3001; r <= 9000; ++r) {
      AddRecord(r, rng, [&](int tag, const std::string& key) { file->Insert(tag, key, r); });
    }
    file->Flush();
    EXPECT_GT(mdxtest::RawTree(bwtest::ReadAll(path_), 0).depth(), 1);
  }
  Compare("after inserts and removals");

  // Seeks in an ascending character tag land on the same item.
  std::vector<std::string> texts = {"SMITH", "BROWNBOB", "A", "ZZZ", "JONESEVE4", "O'NEILCY1"};
  std::string cmd =
      "perl " + bwtest::Quote(dir_.File("seek.pl")) + " " + bwtest::Quote(path_) + " NAME";
  for (const std::string& t : texts) cmd += " " + bwtest::Quote(t);
  std::string out;
  ASSERT_EQ(bwtest::RunCommand(cmd + " 2>&1", &out), 0) << out;
  std::istringstream in(out);
  auto file = tz::MdxFile::Open(path_);
  tz::MdxCursor c(*file, 0);
  for (const std::string& t : texts) {
    std::string hex;
    in >> hex;
    if (!c.Seek(t)) {
      EXPECT_EQ(hex, "none") << t;
      continue;
    }
    uint32_t recno = 0;
    in >> recno;
    EXPECT_EQ(hex, Hex(c.Key())) << t;
    EXPECT_EQ(recno, c.RecNo()) << t;
  }
}

}  // namespace
