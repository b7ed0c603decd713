#include "settings/controller/ChannelPageRows.h"

#include "model/GeneralSettings.h"

#include <QString>

namespace hvx {
namespace {

QString sirenBox(int index) { return QStringLiteral("C_FaellesSirene_%1").arg(index); }

}  // namespace

Row commonSirenBox(int index, int caption) {
  const int bit =
      index >= 0 && index < static_cast<int>(kCommonSirenBits.size()) ? kCommonSirenBits[index] : 0;
  // Each box changes its own bit; bits the boxes do not show stay as stored.
  return Row::check(sirenBox(index), caption, generalByte(gs::CommonSirenMask), bit);
}

void addCommonSirenEnterRows(BindingTable& table) {
  for (int index = 0; index < 3; ++index) {
    table.addEnter(sirenBox(index), sirenBox(index + 1));
  }
  table.addEnter(sirenBox(3), QStringLiteral("T_FaellessireneTid_0"));
}

}  // namespace hvx
