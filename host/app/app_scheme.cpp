/*
 * Serves the interface from a private URI scheme on a WebKit context. registerAppScheme moves the
 * server to the heap and gives WebKit ownership, with a destroy callback that deletes it. Each
 * request passes through guardedCallback to onRequest. onRequest asks the server for the path and
 * answers 200 with its bytes and type, or 404 with its error text. failRequest is the guard's
 * fallback and finishes the request with a GError.
 */
#include "app/app_scheme.hpp"

#include <libsoup/soup.h>

#include "bridge/bridge_guard.hpp"

namespace ledrimo::host {
namespace {

void respond(WebKitURISchemeRequest* request, int status, const std::string& contentType,
             std::vector<uint8_t> bytes) {
  // The size is read before the vector is moved out of bytes, which leaves bytes empty.
  const gsize size = bytes.size();
  // The vector lives on the heap and is deleted by the GBytes free function once its last
  // reference drops. This keeps the data valid after respond returns.
  auto* owned = new std::vector<uint8_t>(std::move(bytes));
  GBytes* body = g_bytes_new_with_free_func(
      owned->data(), owned->size(),
      [](gpointer p) { delete static_cast<std::vector<uint8_t>*>(p); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  // The memory stream holds its own reference to body, so dropping this one does not free the
  // data.
  g_bytes_unref(body);

  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, contentType.c_str());
  // fetch() only sees the type when it is also a header (WebAssembly streaming needs it).
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", contentType.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void onRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto& server = *static_cast<SchemeServer*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A null path is served as the empty path rather than crashing the server call.
  Result<SchemeResponse> served = server(path ? path : "");
  if (!served.ok()) {
    const std::string message = served.error();
    respond(request, 404, "text/plain; charset=utf-8",
            std::vector<uint8_t>(message.begin(), message.end()));
    return;
  }
  respond(request, 200, served.value().contentType, std::move(served.value().bytes));
}

// A request that failed is answered all the same, so the page is not left waiting.
void failRequest(WebKitURISchemeRequest* request, gpointer, const std::string& failure) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, failure.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

}  // namespace

void registerAppScheme(WebKitWebContext* context, SchemeServer server) {
  // WebKit keeps this pointer as the scheme's user data and deletes it through the lambda below
  // when it no longer needs it.
  auto* owned = new SchemeServer(std::move(server));
  webkit_web_context_register_uri_scheme(context, kAppScheme,
                                         guardedCallback<&onRequest, &failRequest>, owned,
                                         [](gpointer p) { delete static_cast<SchemeServer*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace ledrimo::host
