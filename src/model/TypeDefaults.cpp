/*
 * Builds the record a channel starts with for a function type: a copy of the template with the
 * type in element 0, then the type's table row applied over it. startRecord only computes the
 * record, and startChannelRecord stores it for a valid channel.
 */
#include "model/TypeDefaults.h"

namespace hvx {
namespace {

void putTenths(ChannelRecord& record, int first, int tenths) {
  const field::Vantrel::Tenths bytes = field::Vantrel::tenthsElements(tenths);
  record[first] = bytes.high;
  record[first + 1] = bytes.mid;
  record[first + 2] = bytes.low;
}

}  // namespace

ChannelRecord startRecord(const ChannelRecord& templ, int type) {
  ChannelRecord record = templ;
  record[field::FuncType] = type;
  const start::Row* row = start::rowOf(type);
  if (row == nullptr) {
    return record;
  }
  for (int element : row->references) {
    if (element != start::kPad) {
      record[element] = NoChannel;
    }
  }
  // Values are written after the references, and the range last, so a later step overrides an
  // earlier one on the same element.
  for (const start::ElementValue& v : row->values) {
    if (v.element != start::kPad) {
      record[v.element] = v.value;
    }
  }
  if (row->range) {
    putTenths(record, field::Vantrel::RangeMin, row->range->min);
    putTenths(record, field::Vantrel::RangeMax, row->range->max);
  }
  return record;
}

void startChannelRecord(Project& project, int ch, int type) {
  if (isChannel(ch)) {
    project.ChannelParams[ch] = startRecord(project.DefaultParams, type);
  }
}

}  // namespace hvx
