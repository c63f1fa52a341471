/*
 * Detaches textures from a dying renderer, after the derived backend's destructor has run.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Texture2D.h"

namespace eng {

Renderer::~Renderer() { Texture2D::forgetRenderer(this); }

} // namespace eng
