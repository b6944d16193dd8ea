#include "settings/Notice.h"

#include <cstdio>
#include <utility>

namespace {

NoticeHandler& Handler() {
  static NoticeHandler handler;
  return handler;
}

}  // namespace

void ShowNotice(const std::string& text) {
  // A copy, so that a handler may replace itself while it runs.
  const NoticeHandler handler = Handler();
  if (handler) {
    handler(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

void SetNoticeHandler(NoticeHandler handler) { Handler() = std::move(handler); }
