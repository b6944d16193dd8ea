#pragma once
// Plain notices (a message window without an icon, not an error). The form
// layer installs its dialog service as the handler; until then, and when the
// handler is reset, a notice is written to the standard error stream.
#include <functional>
#include <string>

using NoticeHandler = std::function<void(const std::string& text)>;

// Shows the text through the installed handler.
void ShowNotice(const std::string& text);
// Installs the handler; nullptr restores the default.
void SetNoticeHandler(NoticeHandler handler);
