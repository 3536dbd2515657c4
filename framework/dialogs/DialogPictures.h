#pragma once

#include <QPixmap>

namespace framework {

enum class DialogPicture { Message, Information, Question };

inline constexpr int kDialogPictureSize = 48;

// The pictures above a message: a round badge with "!", "i" or "?".
QPixmap dialogPicture(DialogPicture picture);

} // namespace framework
