/*
 * Maps a write failure's reason to the number of the language text that names it; a plain switch
 * with no state.
 */
#include "texts/WriteFailureText.h"

#include "model/TextIds.h"

namespace hvx {

int writeFailureText(WriteFailureReason reason) {
  switch (reason) {
    case WriteFailureReason::WriteProtected: return kTextWriteProtected;
    case WriteFailureReason::NoRoom: return kTextNoRoom;
    case WriteFailureReason::FolderMissing: return kTextFolderMissing;
    case WriteFailureReason::NotAFile: return kTextNotAFile;
    case WriteFailureReason::Other: break;
  }
  // Other breaks out to here, as does any value that no case matches.
  return 0;
}

}  // namespace hvx
