#pragma once

#include "iplug/IPluginBase.h"
#include "iplug/IPlugQueue.h"
#include "iplug/Timer.h"

#include <memory>

namespace iplug
{

// The plug-in side that talks to a host API: parameter changes in both directions, and the 20 ms
// user-interface timer that hands host changes and restored states to the editor side and runs the
// idle handler.
class IPlugAPIBase : public IPluginBase
{
public:
  static constexpr uint32_t kTimerIntervalMs = 20;
  static constexpr size_t kParamChangeQueueSize = 512;

  IPlugAPIBase(const Config& config);
  ~IPlugAPIBase() override;

  // Runs on every timer tick after the queued host changes went to the editor side.
  // [user-interface thread]
  virtual void OnIdle() {}

  // Starts the 20 ms user-interface timer once the object is complete (the host wrapper's create
  // procedure does this right after the factory returns): a tick must never reach an object whose
  // construction is still running on another thread. Does nothing when the timer runs. [any thread]
  void StartTimer();

  // One timer tick: the host changes queued since the last tick go to the editor side (bound
  // controls when an editor is open, then OnParamChangeUI with source kDelegate), then what state
  // restores left for it (SendPendingRestoreToUI), then OnIdle. [user-interface thread]
  void OnTimer(Timer& timer);

  // An editor gesture set parameter paramIdx: store the value, tell the host, run OnParamChange,
  // then OnParamChangeUI with source kUI. [user-interface thread]
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { BeginInformHostOfParamChange(paramIdx); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { EndInformHostOfParamChange(paramIdx); }

protected:
  // Stops the user-interface timer; waits for a tick running on another thread to finish. Called
  // before the plug-in's own destructor runs, so that no tick reaches a half-destroyed object.
  void StopTimer() { mTimer.reset(); }

  // A host set parameter paramIdx to normalizedValue: store it, queue it for the editor side (dropped
  // for the editor when the queue is full), run OnParamChange at once. [host thread]
  void SetParameterValueFromHost(int paramIdx, double normalizedValue);

  // Host notifications of editor gestures, implemented by the host API's wrapper.
  virtual void BeginInformHostOfParamChange(int paramIdx) { (void)paramIdx; }
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue) { (void)paramIdx, (void)normalizedValue; }
  virtual void EndInformHostOfParamChange(int paramIdx) { (void)paramIdx; }

private:
  struct ParamChange
  {
    int mIdx = 0;
    double mValue = 0.0; // real value
  };

  IPlugQueue<ParamChange> mParamChangeFromHost{kParamChangeQueueSize};
  std::unique_ptr<Timer> mTimer;
};

} // namespace iplug
