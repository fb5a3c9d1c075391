/*
 * Implements the delegate's parameter list and change paths. A restore runs OnParamChange for each
 * parameter at once and leaves atomic requests, which SendPendingRestoreToUI later takes on the
 * user-interface thread and turns into OnParamChangeUI calls and value hand-offs. Opening an
 * editor and both send paths end in OnParamChangeUI, with source kDelegate or kUI.
 */
#include "iplug/IEditorDelegate.h"

namespace iplug
{

// Each parameter starts as a default IParam, and this count is what NParams reports.
IEditorDelegate::IEditorDelegate(int nParams)
{
  for (int i = 0; i < nParams; ++i)
    mParams.push_back(std::make_unique<IParam>());
}

IEditorDelegate::~IEditorDelegate() = default;

void IEditorDelegate::OnParamChange(int paramIdx, EParamSource, int) { OnParamChange(paramIdx); }

void IEditorDelegate::OnParamChangeUI(int, EParamSource) {}

void IEditorDelegate::OnParamReset(EParamSource source)
{
  for (int i = 0; i < NParams(); ++i)
    OnParamChange(i, source);
  // Stored with release after the OnParamChange pass, so the user-interface thread that takes this
  // source also sees what that pass derived.
  mPendingResetSource.store(source, std::memory_order_release);
}

void IEditorDelegate::OnRestoreState() { mPendingRestore.store(true, std::memory_order_release); }

void IEditorDelegate::SendPendingRestoreToUI()
{
  // Each request is taken whole before its pass, so that a restore arriving during the pass leaves
  // a new request for the next call instead of being lost.
  const int resetSource = mPendingResetSource.exchange(kNoReset, std::memory_order_acquire);
  if (resetSource != kNoReset)
    for (int i = 0; i < NParams(); ++i)
      OnParamChangeUI(i, static_cast<EParamSource>(resetSource));
  if (mPendingRestore.exchange(false, std::memory_order_acquire))
    for (int i = 0; i < NParams(); ++i)
      SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

void IEditorDelegate::OnUIOpen()
{
  for (int i = 0; i < NParams(); ++i)
    SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double, bool)
{
  OnParamChangeUI(paramIdx, kDelegate);
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double) { OnParamChangeUI(paramIdx, kUI); }

} // namespace iplug
