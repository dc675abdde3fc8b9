#pragma once

#include <curl/curl.h>
#include <memory>

namespace orvanto {

// libcurl's handles with their clean-up, so every way out of a transfer frees them.
struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// What every transfer of the program sets alike: no signals (libcurl would otherwise time out
// name lookups with an alarm signal in the program),
// a time-out for the connection, a transfer that stalls (under a byte a second for
// stalledSeconds) given up, the progress callback that lets a transfer be cancelled, and the
// buffer for libcurl's own words on a failure.
inline void SetTransferLimits(CURL* handle, long connectSeconds, long stalledSeconds,
                              curl_xferinfo_callback progress, void* progressData,
                              char* errorBuffer) {
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stalledSeconds);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, progressData);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
}

// Holds libcurl's global state for as long as the object lives. Made on the window thread
// before any transfer starts, as libcurl asks; libcurl counts the holders itself.
class CurlLibrary {
public:
    CurlLibrary() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlLibrary() { curl_global_cleanup(); }
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
};

}  // namespace orvanto
