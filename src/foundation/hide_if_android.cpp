/*
 * Both components set their object's active flag in Awake without testing the platform at run
 * time.
 */
#include "foundation/hide_if_android.h"

#include "engine/core/game_object.h"

namespace Kelvanto {

void HideIfAndroid::Awake() { gameObject()->SetActive(false); }

void HideIfIOS::Awake() { gameObject()->SetActive(true); }

}  // namespace Kelvanto
