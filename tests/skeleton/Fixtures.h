/*
 * Holds one small skeleton and its atlas as text and parses them anew on each call, so tests share
 * no parsed objects. Attachments find their image by region name; arm2 uses its path to borrow the
 * body's region. The key times and values are tied to numbers in the tests, such as the hop's end
 * at 0.5 s and the attack's hits at 0.25 and 0.4 s, so a change here shifts expected steps there.
 */
#pragma once
// Small skeletons and atlases shared by the skeleton tests.
#include <memory>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"

namespace fixtures {

// root -> body (up, 10 above the root) -> arm (at the body's tip, turned back to the
// right). Attachments: body 40 x 60, arm 10 x 10 (additive, half-transparent red).
inline const char* kSkeletonJson = R"({
 "skeleton": {"spine": "3.8.99", "hash": "h", "width": 100, "height": 120},
 "bones": [
   {"name": "root"},
   {"name": "body", "parent": "root", "length": 50, "y": 10, "rotation": 90},
   {"name": "arm", "parent": "body", "x": 50, "rotation": -90}
 ],
 "slots": [
   {"name": "body", "bone": "body", "attachment": "body"},
   {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ff000080", "blend": "additive"},
   {"name": "hat", "bone": "body"}
 ],
 "skins": [{"name": "default", "attachments": {
   "body": {"body": {"x": 30, "rotation": -90, "width": 40, "height": 60}},
   "arm": {"arm": {"width": 10, "height": 10}, "arm2": {"path": "body", "width": 20, "height": 20}},
   "hat": {"hat": {"width": 8, "height": 8}}
 }}],
 "events": {"hit": {"int": 3, "float": 0.5, "string": "bang"}, "step": {}},
 "animations": {
   "turn": {"bones": {"body": {"rotate": [{"angle": 0}, {"time": 1, "angle": 90}]}}},
   "wrap": {"bones": {"body": {"rotate": [{"angle": 170}, {"time": 1, "angle": -170}]}}},
   "hop": {"bones": {"root": {"translate": [{"x": 0, "y": 0, "curve": "stepped"}, {"time": 0.5, "x": 30, "y": 0}]}}},
   "ease": {"bones": {"body": {"rotate": [{"angle": 0, "curve": 0.25, "c2": 0.1, "c3": 0.25, "c4": 1}, {"time": 1, "angle": 100}]},
                      "arm": {"scale": [{"x": 1, "y": 1}, {"time": 1, "x": 3, "y": 0.5}],
                              "shear": [{"x": 0, "y": 0}, {"time": 1, "x": 20, "y": 10}]}}},
   "attack": {"bones": {"arm": {"rotate": [{"angle": 0}, {"time": 0.5, "angle": 45}]}},
              "events": [{"time": 0.25, "name": "hit"}, {"time": 0.4, "name": "hit", "int": 7, "string": "late"}]},
   "walk": {"bones": {"root": {"translate": [{"x": 0}, {"time": 1, "x": 60}]}},
            "events": [{"time": 0, "name": "step"}, {"time": 0.5, "name": "step"}]},
   "swap": {"slots": {"arm": {"attachment": [{"time": 0.5, "name": "arm2"}, {"time": 0.75, "name": null}],
                              "color": [{"color": "ffffffff"}, {"time": 1, "color": "00ff0000"}]}},
            "drawOrder": [{"time": 0.5, "offsets": [{"slot": "body", "offset": 2}]}]},
   "dress": {"slots": {"hat": {"attachment": [{"time": 0.25, "name": "hat"}]},
                       "body": {"color": [{"color": "ff0000ff"}, {"time": 1, "color": "ff0000ff"}]}}}
 }
})";

// The arm is stored rotated, so its 10 x 20 image takes 20 x 10 pixels, from x 50 up to 70 where
// the hat begins. Its original size is larger than its packed size, which lets tests tell the two
// apart. The text starts with a line break, so the parser meets a blank line before the page name.
inline const char* kAtlas = R"(
fixture.png
size: 128,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 4
  size: 40, 60
  orig: 40, 60
  offset: 0, 0
  index: -1
arm
  rotate: true
  xy: 50, 2
  size: 10, 20
  orig: 12, 24
  offset: 1, 2
  index: -1
hat
  rotate: false
  xy: 70, 2
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
)";

// Gives each caller its own atlas. The parse result and error text are not passed on, so a test
// sees a failure only through the contents.
inline std::shared_ptr<eng::skel::Atlas> atlas() {
    auto a = std::make_shared<eng::skel::Atlas>();
    std::string error;
    a->parse(kAtlas, &error);
    return a;
}

// The atlas is a local owned by this function and parse gets a plain pointer to it, so the caller
// must not count on the atlas outliving the call. A test that needs one makes its own with
// atlas().
inline std::shared_ptr<eng::skel::SkeletonData> skeletonData(float scale = 1) {
    std::string error;
    auto a = atlas();
    return eng::skel::SkeletonJson::parse(kSkeletonJson, a.get(), scale, &error);
}

} // namespace fixtures
