/*
 * Opens a control's value prompt for the point (x, y), on Windows enlarging the control's text
 * only while the prompt opens.
 */
#include "editor/ValuePrompt.h"

#include "igraphics/IControl.h"

void OpenValuePrompt(iplug::igraphics::IControl& control, float x, float y)
{
  iplug::igraphics::IText text = control.GetText();
  const float size = text.mSize;
#if defined(_WIN32)
  text.mSize = static_cast<float>(static_cast<double>(size) * 1.25);
  control.SetText(text);
#endif
  control.PromptUserInput(control.GetValIdxForPos(x, y));
  // The text is read again so that only its size is restored.
  text = control.GetText();
  text.mSize = size;
  control.SetText(text);
}
