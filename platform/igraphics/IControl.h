#pragma once

#include "igraphics/IBlend.h"
#include "igraphics/IGraphicsConstants.h"
#include "igraphics/IMouseMod.h"
#include "igraphics/IRECT.h"
#include "igraphics/IText.h"

#include <functional>
#include <string>
#include <vector>

namespace iplug
{
class IParam;
}

namespace iplug::igraphics
{

class IGraphics;
class IGEditorDelegate;
class IControl;

// Run when a control's value is set by the user (or its button is pressed). [user-interface thread]
using IActionFunction = std::function<void(IControl*)>;

// The action a picture button gets by default: nothing beyond the redraw of the press itself.
void DefaultClickActionFunc(IControl* pCaller);

// One element of the editor: a rectangle, zero or more normalised values (0 to 1) each optionally
// bound to a parameter, and the state the graphics context consults for drawing and mouse input
// (hidden, disabled, ignoring the mouse, dirty). The graphics context owns every attached control.
// Everything here runs on the user-interface thread.
class IControl
{
public:
  IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;

  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Attachment: the context hands itself and the delegate over, then calls OnInit and OnResize.
  void SetGraphics(IGraphics* pGraphics, IGEditorDelegate* pDelegate);
  IGraphics* GetUI() const { return mGraphics; }
  IGEditorDelegate* GetDelegate() const { return mDelegate; }
  virtual void OnInit() {}
  // The rectangle changed (and once on attaching): recompute what depends on it.
  virtual void OnResize() {}
  // The display scale changed: fetch pictures for the new scale.
  virtual void OnRescale() {}

  // Mouse input, points in layout units. The context delivers it only to visible, enabled controls
  // that do not ignore the mouse.
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod);
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  // By default a double-click is a second press.
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  // By default marks the control as under the pointer and redraws it; OnMouseOut undoes that.
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  virtual bool IsHit(float x, float y) const { return mTargetRECT.Contains(x, y); }

  virtual void Draw(IGraphics& g) = 0;

  // Values. SetValue keeps a value within 0 to 1 and ignores a value that is not a number.
  int NVals() const { return static_cast<int>(mVals.size()); }
  double GetValue(int valIdx = 0) const;
  void SetValue(double value, int valIdx = 0);
  // The value index that a press at (x, y) changes: 0 for a control with one value.
  virtual int GetValIdxForPos(float x, float y) const;

  // A value from the plug-in (host change, editor opening): ignored while the mouse holds this
  // control; otherwise stored, when it differs, and the control is redrawn. Sends nothing back.
  virtual void SetValueFromDelegate(double value, int valIdx = 0);
  // A value the user typed or picked: stored and sent like a gesture.
  virtual void SetValueFromUserInput(double value, int valIdx = 0);
  // Each addressed value (kNoValIdx: all) to its parameter's default, sent like a gesture.
  virtual void SetValueToDefault(int valIdx = kNoValIdx);
  // Marks the control for redraw. With triggerAction, each addressed value (kNoValIdx: all) that is
  // bound goes to its parameter as an editor change (plug-in handlers, host, the parameter's other
  // controls), then the action function runs.
  virtual void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx);
  bool IsDirty() const { return mDirty; }
  void ClearDirty() { mDirty = false; }

  // Opens the value prompt for the parameter of valIdx, unless the prompt is disabled (the default)
  // or the value is not bound.
  virtual void PromptUserInput(int valIdx = 0);
  // The prompt was confirmed with str. The blanks around it aside, a display text of the parameter,
  // or the whole text as a number optionally followed by the parameter's label in any case (directly
  // or after one blank; a decimal comma reads as a point, a minus sign U+2212 as '-'), sets the value,
  // brought within the range, as one gesture. Any other text changes and sends nothing.
  virtual void OnTextEntryCompletion(const char* str, int valIdx);
  void DisablePrompt(bool disable) { mDisablePrompt = disable; }
  bool GetPromptDisabled() const { return mDisablePrompt; }

  // The parameter bound to a value, or kNoParameter / nullptr.
  int GetParamIdx(int valIdx = 0) const
  {
    return valIdx >= 0 && valIdx < NVals() ? mVals[static_cast<size_t>(valIdx)].paramIdx : kNoParameter;
  }
  void SetParamIdx(int paramIdx, int valIdx = 0);
  const IParam* GetParam(int valIdx = 0) const;
  bool IsBoundTo(int paramIdx) const;

  // A hidden control is not drawn and gets no mouse input.
  virtual void Hide(bool hide);
  bool IsHidden() const { return mHide; }
  // A disabled control is drawn at weight 0.25 and gets no mouse input.
  virtual void SetDisabled(bool disable);
  bool IsDisabled() const { return mDisabled; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  bool GetMouseIsOver() const { return mMouseIsOver; }

  const IBlend* GetBlend() const { return &mBlend; }
  void SetBlend(const IBlend& blend) { mBlend = blend; }

  void SetTooltip(const char* text) { mTooltip = text != nullptr ? text : ""; }
  const char* GetTooltip() const { return mTooltip.empty() ? nullptr : mTooltip.c_str(); }

  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }
  const IActionFunction& GetActionFunction() const { return mActionFunc; }

  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& bounds) { mRECT = bounds; }
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  void SetTargetRECT(const IRECT& bounds) { mTargetRECT = bounds; }
  void SetTargetAndDrawRECTs(const IRECT& bounds) { mRECT = mTargetRECT = bounds; }

  const IText& GetText() const { return mText; }
  void SetText(const IText& text) { mText = text; }

  int GetTag() const { return mTag; }
  void SetTag(int tag) { mTag = tag; }
  const std::string& GetGroup() const { return mGroup; }
  void SetGroup(const char* group) { mGroup = group != nullptr ? group : ""; }

protected:
  struct ValInfo
  {
    int paramIdx = kNoParameter;
    double value = 0.0;
  };

  IRECT mRECT;
  IRECT mTargetRECT;
  IText mText;
  IBlend mBlend;
  std::vector<ValInfo> mVals;
  IActionFunction mActionFunc;
  std::string mTooltip;
  std::string mGroup;
  int mTag = kNoTag;
  bool mDirty = true;
  bool mHide = false;
  bool mDisabled = false;
  bool mIgnoreMouse = false;
  bool mMouseIsOver = false;
  bool mDisablePrompt = true;

private:
  IGraphics* mGraphics = nullptr;
  IGEditorDelegate* mDelegate = nullptr;
};

} // namespace iplug::igraphics
