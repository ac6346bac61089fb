// Record order and visibility of TTzDbf: natural order, tag order, filters.
#include "storage/utzcds.h"

#include "storage/TzParser.h"
#include "storage/tableindex.h"

TTzDbf::TTzDbf(std::string name) : name_(std::move(name)) {}

TTzDbf::~TTzDbf() {
  try {
    Close();
  } catch (...) {
    // Close() reports through the halt handler; nothing more to do while destroying.
  }
}

bool TTzDbf::IsVisible() {
  if (recno_ == 0) return false;
  if (hide_deleted_ && buf_[0] == '*') return false;
  if (filter_) {
    tz::Value v = filter_->Evaluate(*this);
    if (v.type == 'L' && !v.log) return false;
  }
  return true;
}

bool TTzDbf::StepRaw(int dir) {
  uint32_t next = recno_ + dir;
  if (next < 1 || next > file_.record_count()) return false;
  LoadRecord(next);
  return true;
}

bool TTzDbf::PositionRaw(bool bottom) {
  uint32_t n = file_.record_count();
  if (n == 0) return false;
  LoadRecord(bottom ? n : 1);
  return true;
}

// Until index files are wired in, every table is in natural order.
void TTzDbf::SyncTagToCurrent(bool) {}
void TTzDbf::OpenIndexAtOpen() {}
void TTzDbf::CloseIndex() {}
void TTzDbf::FlushIndex() {}
void TTzDbf::IndexAfterAppend(uint32_t) {}
void TTzDbf::IndexAfterChange(uint32_t) {}
std::string TTzDbf::CurrentTag() const { return {}; }
std::string TTzDbf::IndexPath() const { return {}; }
bool TTzDbf::RebuildIndex() { return true; }
bool TTzDbf::SetIndexTo(std::string_view) { return false; }
bool TTzDbf::SetOrderToTag(std::string_view tag) { return tag.empty(); }
bool TTzDbf::Find(std::string_view) { return false; }
bool TTzDbf::FindExact(std::string_view) { return false; }

void TTzDbf::ClearConditions() {
  filter_.reset();
  filter_text_.clear();
  while_.reset();
}
