/*
 * Fetches one file over HTTP with libcurl. Download builds the address, and Receive passes each
 * arriving block to a SafeFileWriter while counting it against the limit. The writer is committed
 * only after a transfer that succeeded.
 */
#include "packagefiles/download.h"

#include "base/prompts.h"
#include "base/text.h"

#include <curl/curl.h>

namespace partora {
namespace {

constexpr long kPatienceSeconds = 20;
constexpr long kRedirectLimit = 5;

struct Reception {
    SafeFileWriter file;
    std::uint64_t largest;
    std::uint64_t received = 0;
};

// Libcurl always passes 1 as the unnamed size, so count is the number of bytes. Returning a
// different number makes it abort the transfer.
std::size_t Receive(char* bytes, std::size_t, std::size_t count, void* reception)
{
    auto& into = *static_cast<Reception*>(reception);
    into.received += count;
    return into.received <= into.largest && into.file.Write({bytes, count}) ? count : 0;
}

std::string TakeText(char* text)
{
    // Text from libcurl must go back through curl_free; null becomes an empty string.
    const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
    return text ? text : "";
}

}  // namespace

bool IsHttpAddress(std::string_view text)
{
    const std::string address = ToLower(text);
    return address.starts_with("http://") || address.starts_with("https://");
}

bool Download(const std::string& baseAddress, std::string_view name, const Path& target, std::uint64_t largest)
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> transfer(curl_easy_init(), curl_easy_cleanup);
    // The base is already an address, so just its spaces are encoded, while each step of the name
    // is escaped whole.
    std::string address = ReplaceAll(baseAddress, " ", "%20");
    for (const Path& step : PathFromText(name))
        address += "/" + TakeText(curl_easy_escape(transfer.get(), step.c_str(), 0));

    const BusyCursor busy;
    Reception reception{SafeFileWriter(target), largest};
    const auto set = [&](CURLoption option, auto value) { curl_easy_setopt(transfer.get(), option, value); };
    set(CURLOPT_URL, address.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kRedirectLimit);
    set(CURLOPT_FAILONERROR, 1L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, kPatienceSeconds);
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, kPatienceSeconds);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(largest));
    set(CURLOPT_WRITEFUNCTION, Receive);
    set(CURLOPT_WRITEDATA, &reception);
    const CURLcode result = curl_easy_perform(transfer.get());
    // Libcurl reports an excess that the server announces; the count catches one that shows only
    // during the transfer.
    if (result == CURLE_FILESIZE_EXCEEDED || reception.received > largest) {
        MessageBox("Cannot load " + std::string(name) + ":\nthe server sends more than such a file can hold", "Error!",
                   Icon::Warning);
        return false;
    }
    return result == CURLE_OK && reception.file.Commit();
}

std::string LastStepOf(const std::string& address)
{
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole text is the step.
    const std::string step = address.substr(address.rfind('/') + 1);
    return Utf8ToLatin1(TakeText(curl_easy_unescape(nullptr, step.c_str(), 0, nullptr)));
}

}  // namespace partora
