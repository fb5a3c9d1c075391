#pragma once

#include "iplug/IEditorDelegate.h"

#include <functional>

namespace iplug::igraphics
{

class IGraphics;

// The editor delegate of a plug-in with a graphics editor: it holds the two functions the plug-in
// installs, one that creates the graphics context and one that lays out the controls; the platform
// calls both each time the host opens a view.
class IGEditorDelegate : public IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;

  explicit IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

  // The graphics context of the open editor, or nullptr. [user-interface thread]
  IGraphics* GetUI() const { return mGraphics; }

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

protected:
  IGraphics* mGraphics = nullptr;
};

} // namespace iplug::igraphics
