#pragma once

namespace iplug::igraphics
{
class IControl;
}

// Opens the control's value prompt for the value under (x, y). The Windows build draws the prompt's
// text 1.25 times the control's text size; the control's own size is restored afterwards.
void OpenValuePrompt(iplug::igraphics::IControl& control, float x, float y);
