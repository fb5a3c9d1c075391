#pragma once

#include "iplug/IParam.h"
#include "iplug/IPlugConstants.h"

#include <atomic>
#include <memory>
#include <vector>

namespace iplug
{

// The editor-facing side of a plug-in: the parameter list and the change handlers that the
// platform runs on each path a value takes (host change, editor gesture, state restore).
class IEditorDelegate
{
public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();

  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  IParam* GetParam(int paramIdx) { return mParams[static_cast<size_t>(paramIdx)].get(); }
  const IParam* GetParam(int paramIdx) const { return mParams[static_cast<size_t>(paramIdx)].get(); }
  int NParams() const { return static_cast<int>(mParams.size()); }

  // The plug-in's processing reaction to a new value of one parameter. [thread of the change]
  virtual void OnParamChange(int paramIdx) { (void)paramIdx; }
  // The platform's entry: forwards the index alone.
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);
  // The plug-in's editor-side reaction (texts, enabled states). [user-interface thread]
  virtual void OnParamChangeUI(int paramIdx, EParamSource source = kUnknown);

  // After a state restore: OnParamChange for every parameter in index order, at once. The editor
  // side's OnParamChangeUI with this source for every parameter is left for the user-interface
  // thread (SendPendingRestoreToUI): a host may restore on any thread while the editor is open,
  // opening or closing. [any thread]
  void OnParamReset(EParamSource source);
  // After a state restore: asks the user-interface thread to hand every parameter's value to the
  // editor side (SendPendingRestoreToUI). [any thread]
  virtual void OnRestoreState();
  // What restores left for the editor side since the last call, once however many restores came
  // in between: OnParamChangeUI with the reset's source for every parameter in index order, then
  // every parameter's current value through SendParameterValueFromDelegate. Run by the timer.
  // [user-interface thread]
  void SendPendingRestoreToUI();
  // When an editor opens: every parameter's value handed to the editor side in index order.
  // [user-interface thread]
  virtual void OnUIOpen();

  // Hands a value to the editor side: the editor's bound controls (when open), then OnParamChangeUI
  // with source kDelegate. [user-interface thread]
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);

  // Editor gestures, implemented by the plug-in base. [user-interface thread]
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }

private:
  static constexpr int kNoReset = -1;

  std::vector<std::unique_ptr<IParam>> mParams;
  // Left by a restoring thread, taken by the user-interface thread. Release on leaving and acquire on
  // taking, so that the taker sees the restored values and what OnParamChange derived from them.
  std::atomic<int> mPendingResetSource{kNoReset}; // an EParamSource, or kNoReset
  std::atomic<bool> mPendingRestore{false};
};

} // namespace iplug
