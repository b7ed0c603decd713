#include "settings/controller/ChannelPageRows.h"

#include "model/GeneralSettings.h"

#include <QString>

#include <utility>

namespace hvx {
namespace {

QString sirenBox(int index) { return QStringLiteral("C_F\u00e6llesSirene(%1)").arg(index); }

}  // namespace

Row commonSirenBox(int index, int caption) {
  const int bit = index >= 0 && index < static_cast<int>(kCommonSirenBits.size()) ? kCommonSirenBits[index] : 0;
  // Each box changes its own bit; bits the boxes do not show stay as stored.
  return Row::check(sirenBox(index), caption, generalByte(gs::CommonSirenMask), bit);
}

Row isaOpModeList(std::function<void(PageScope&)> updateIsaCheck) {
  return Row::list(QStringLiteral("Combo_ISAOpmode"), generalByte(gs::IsaOpMode),
                   [](const PageScope&) {
                     return std::vector<ListItem>{{-1, QStringLiteral("Normal"), 0},
                                                  {-1, QStringLiteral("Auto Reset"), 1}};
                   })
      .onChanged([update = std::move(updateIsaCheck)](PageScope& s, int, int) {
        if (update) {
          update(s);
        }
      });
}

void addChannelSettingEnterRows(BindingTable& table) {
  for (int index = 0; index < 3; ++index) {
    table.addEnter(sirenBox(index), sirenBox(index + 1));
  }
  table.addEnter(sirenBox(3), QStringLiteral("T_F\u00e6llessireneTid(0)"));
  table.addEnter(QStringLiteral("Combo_ISAOpmode"), QStringLiteral("Txt_Beskriv(0)"));
}

}  // namespace hvx
