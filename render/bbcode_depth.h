#pragma once
// How deep the tags of a post may nest: deeper ones are text. It bounds the walk's stack, and
// with it the work per tag.

namespace zindral {

inline constexpr int kMaxBBCodeDepth = 48;

}  // namespace zindral
