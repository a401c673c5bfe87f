#pragma once
// Walks one canvas in drawing order: depth first, siblings in order, skipping inactive objects and the subtrees
// of nested canvases (they draw as canvases of their own). Each graphic comes with the masks (RectMask2D) that
// enclose it, innermost last.

#include <functional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class GameObject;

using GraphicVisitor = std::function<void(Graphic& graphic, const std::vector<const RectTransform*>& masks)>;
void ForEachGraphicInDrawOrder(const Canvas& canvas, const GraphicVisitor& visit);

// Whether `object` is still part of a live canvas's tree (objects may be destroyed while the pointer is held).
bool IsInLiveCanvas(const GameObject* object);

}  // namespace engine
