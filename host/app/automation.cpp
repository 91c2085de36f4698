/*
 * Opens the web context to WebDriver. When a session starts, it is told the browser name and
 * version a client must match. Each request for a new web view is answered with the existing view
 * instead of a new one.
 */
#include "app/automation.hpp"

#include "bridge/bridge_guard.hpp"
#include "ledrimo/version.hpp"

namespace ledrimo::host {
namespace {

// Returns the same view each time, so a session never opens a second window.
WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer view) {
  return WEBKIT_WEB_VIEW(view);
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kAutomationName);
  webkit_application_info_set_version(info, kVersionMajor, kVersionMinor, kVersionPatch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(guardedCallback<&onCreateWebView>), view);
}

}  // namespace

void allowAutomation(WebKitWebContext* context, WebKitWebView* view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(guardedCallback<&onAutomationStarted>),
                   view);
}

}  // namespace ledrimo::host
