/*
 * Keeps the web view on the program's own pages by answering each navigation and new-window
 * decision itself. onDecidePolicy lets a navigation to the private scheme's app host, to an app
 * blob or to about:blank load in place. Every other request is ignored, and an http, https or
 * mailto link from a user gesture is handed to xdg-open instead. Returning FALSE leaves other
 * decision types, such as responses, to WebKit's default handling. guardNavigation connects the
 * handler through guardedCallback, with refuseUndecided, which ignores the decision, as its second
 * callback.
 */
#include "app/page_guard.hpp"

#include <gio/gio.h>

#include <string>

#include "app/app_scheme.hpp"
#include "bridge/bridge_guard.hpp"

namespace ledrimo::host {
namespace {

// This is a case-insensitive prefix test that needs the colon right after the scheme: "HTTPS:x"
// matches "https", but "https" alone and "httpsx:" do not. The size check keeps uri[scheme.size()]
// in range.
bool hasScheme(std::string_view uri, std::string_view scheme) {
  return uri.size() > scheme.size() && uri[scheme.size()] == ':' &&
         g_ascii_strncasecmp(uri.data(), scheme.data(), scheme.size()) == 0;
}

// Addresses a link may hand to the user's own programs.
bool opensOutside(std::string_view uri) {
  return hasScheme(uri, "https") || hasScheme(uri, "http") || hasScheme(uri, "mailto");
}

// A blob the interface made itself (the register's CSV export is one) is
// named after the interface's origin.
bool isAppBlob(std::string_view uri) { return hasScheme(uri, "blob") && isAppUri(uri.substr(5)); }

// The URI goes to xdg-open as a single argument, not through a shell. The child is not waited for,
// so only the handle is released.
void openOutside(const std::string& uri) {
  GError* error = nullptr;
  GSubprocess* process =
      g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, &error, "xdg-open", uri.c_str(), nullptr);
  if (process == nullptr) {
    g_warning("Could not open %s in the browser: %s", uri.c_str(), error->message);
    g_clear_error(&error);
    return;
  }
  g_object_unref(process);
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* requested = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A request with no URI becomes the empty string, which passes none of the tests below and is
  // refused.
  const std::string uri = requested ? requested : "";
  // The program never opens a second window; its own pages load in place.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (isAppUri(uri) || isAppBlob(uri) || uri == "about:blank")) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // New-window requests always reach this point, even for the app's own pages, so none of them
  // opens a window.
  webkit_policy_decision_ignore(decision);
  // Only a user gesture may launch an outside program; a page-driven jump to an http address is
  // just refused.
  if (opensOutside(uri) && webkit_navigation_action_is_user_gesture(action)) {
    g_message("Opening %s outside the program", uri.c_str());
    openOutside(uri);
  } else {
    g_message("Refused to show %s in the window", uri.c_str());
  }
  return TRUE;
}

// Nothing is shown that was not decided on.
gboolean refuseUndecided(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType,
                         gpointer, const std::string&) {
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

// The URI is parsed rather than prefix-matched, so a look-alike with another host, a user part or
// a port is rejected. A string that does not parse gives false.
bool isAppUri(std::string_view uri) {
  const std::string text(uri);
  GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (parsed == nullptr) return false;
  const bool app = g_strcmp0(g_uri_get_scheme(parsed), kAppScheme) == 0 &&
                   g_strcmp0(g_uri_get_host(parsed), "app") == 0 &&
                   g_uri_get_userinfo(parsed) == nullptr && g_uri_get_port(parsed) == -1;
  g_uri_unref(parsed);
  return app;
}

bool showsAppPage(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri != nullptr && isAppUri(uri);
}

void guardNavigation(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy",
                   G_CALLBACK((guardedCallback<&onDecidePolicy, &refuseUndecided>)), nullptr);
}

}  // namespace ledrimo::host
