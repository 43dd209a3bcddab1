/*
 * Resizes a neighbouring list as this component is enabled and disabled, setting its whole
 * placement anew both times.
 */
#include "templates/ReserveRoom.h"

#include "engine/core/GameObject.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

void ReserveRoom::Leave(float bottom) {
    if (list) Kit::Root(*list, Kit::Place::Fill(0, 0, 0, bottom));
}

void ReserveRoom::OnEnable() { Leave(room); }

void ReserveRoom::OnDisable() { Leave(0); }

} // namespace Verdalune::Templates
