// Every interface widget in one include.
#pragma once

#include "engine/button.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scroll_view.hpp"
#include "engine/slider.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_system.hpp"
#include "engine/ui_text.hpp"
