// Record order and visibility of TTzDbf: natural order, tag order, filters.
#include "storage/table.h"

#include "storage/expression.h"
#include "storage/table_index.h"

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

void TTzDbf::ClearConditions() {
  filter_.reset();
  filter_text_.clear();
  while_.reset();
}
