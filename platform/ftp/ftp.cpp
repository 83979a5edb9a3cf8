/*
 * Runs FTP transfers and commands through a libcurl that is loaded at run time, with one handle
 * per session so that consecutive calls can reuse a connection. Making a session fetches the
 * process-wide table of library functions and then a handle; when either fails, calls answer the
 * reason instead of connecting. Remote paths are checked first, then one shared routine resets the
 * handle, sets the common options, lets the caller add its own and turns the outcome into a
 * result. Deletes and renames take the same route as raw commands.
 */
#include "platform/ftp.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>

namespace platform::ftp {

namespace {

// libcurl is bound by name at the first session, not linked: the FTP
// exchange is its only user, and linked it would load with every program
// that can reach the exchange, before its first window, together with its
// TLS, Kerberos and LDAP libraries. The header gives the types only.
struct Curl {
    // The pointers may be used only while error is empty: a failed load leaves them null, and a
    // missing symbol leaves its own one null.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_escape) easy_escape = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    std::string error;  // why the library is not there; empty once bound
};

template <class F>
void bind(void* library, const char* name, F& to, std::string& missing)
{
    to = reinterpret_cast<F>(::dlsym(library, name));
    if (!to) missing += missing.empty() ? name : std::string(", ") + name;
}

// Guards g_curlFile and the first load, including curl_global_init, so that two sessions starting
// at once bind the library one time.
std::mutex g_curlLock;
std::string g_curlFile = WMS_CURL_LIBRARY;

// Loaded and started once; never unloaded (sessions may end at exit).
const Curl& curlLibrary()
{
    // A failed load is kept as well: later sessions get the same error and the library is not
    // tried again. The table does not change once the lock is released, so sessions read it
    // without locking.
    static Curl* c = nullptr;
    std::lock_guard lock(g_curlLock);
    if (c) return *c;
    c = new Curl;
    void* library = ::dlopen(g_curlFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        c->error = "the FTP client library " + g_curlFile + " cannot be loaded (" + (why ? why : "not found") +
                   "): install libcurl (libcurl4)";
        return *c;
    }
    std::string missing;
    bind(library, "curl_global_init", c->global_init, missing);
    bind(library, "curl_easy_init", c->easy_init, missing);
    bind(library, "curl_easy_cleanup", c->easy_cleanup, missing);
    bind(library, "curl_easy_reset", c->easy_reset, missing);
    bind(library, "curl_easy_setopt", c->easy_setopt, missing);
    bind(library, "curl_easy_perform", c->easy_perform, missing);
    bind(library, "curl_easy_getinfo", c->easy_getinfo, missing);
    bind(library, "curl_easy_strerror", c->easy_strerror, missing);
    bind(library, "curl_easy_escape", c->easy_escape, missing);
    bind(library, "curl_free", c->free, missing);
    bind(library, "curl_slist_append", c->slist_append, missing);
    bind(library, "curl_slist_free_all", c->slist_free_all, missing);
    if (!missing.empty()) {
        c->error = "the FTP client library " + g_curlFile + " lacks " + missing + ": install libcurl 7.85 or later";
        return *c;
    }
    if (c->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        c->error = "the FTP client library " + g_curlFile + " could not be started";
    return *c;
}

// A path that could end one FTP command and start another is never sent.
bool safePath(const std::string& path)
{
    // The length 3 is needed to include the NUL, which would otherwise end the literal. A NUL
    // matters because commands are handed on as C strings and would be cut there.
    return path.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string hostPart(const std::string& host)
{
    // Brackets keep the colons of an IPv6 address apart from the one before the port: "::1" with
    // port 2121 becomes "[::1]:2121".
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// The URL of a remote path: each segment escaped, a leading '/' kept as an
// absolute path (not one below the login folder).
std::string urlOf(const Curl& api, CURL* curl, const Server& s, const std::string& path)
{
    std::string url = "ftp://" + hostPart(s.host);
    if (s.port > 0) url += ":" + std::to_string(s.port);
    url += "/";
    std::size_t at = 0;
    if (!path.empty() && path[0] == '/') {
        url += "%2F";
        at = 1;
    }
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        // A copy, so that an empty segment is an empty C string: curl_easy_escape takes length 0
        // as a request to measure the text itself and would run on into the rest of the path.
        const std::string segment = path.substr(at, slash - at);
        char* escaped = api.easy_escape(curl, segment.data(), static_cast<int>(segment.size()));
        url += escaped ? escaped : "";
        api.free(escaped);
        if (slash < path.size()) url += "/";
        at = slash + 1;
    }
    return url;
}

size_t toString(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A download's local file. An ASCII transfer is written with the CR LF line
// ends the lines travel with (the client library hands them over as LF).
struct LocalWriter {
    std::ofstream file;
    bool ascii = false;
    char last = '\0';
};

size_t toFile(char* data, size_t size, size_t count, void* out)
{
    auto* w = static_cast<LocalWriter*>(out);
    const size_t n = size * count;
    if (!w->ascii) {
        w->file.write(data, static_cast<std::streamsize>(n));
    } else {
        std::string text;
        text.reserve(n + n / 16);
        for (size_t i = 0; i < n; ++i) {
            // last survives from one block to the next, so a CR LF split between two blocks does
            // not gain a second CR. "u1\nu2\n" is written as "u1\r\nu2\r\n".
            if (data[i] == '\n' && w->last != '\r') text += '\r';
            text += data[i];
            w->last = data[i];
        }
        w->file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // A count other than n makes libcurl stop the transfer with a write error.
    return w->file ? n : 0;
}

size_t fromFile(char* data, size_t size, size_t count, void* in)
{
    auto* file = static_cast<std::ifstream*>(in);
    file->read(data, static_cast<std::streamsize>(size * count));
    return static_cast<size_t>(file->gcount());
}

std::string withoutSecret(std::string text, const std::string& secret)
{
    if (secret.empty()) return text;
    for (std::size_t at; (at = text.find(secret)) != std::string::npos;)
        text.replace(at, secret.size(), starred(secret));
    return text;
}

}  // namespace

std::string starred(const std::string& password)
{
    return std::string(password.size(), '*');
}

void useClientLibrary(const std::string& file)
{
    std::lock_guard lock(g_curlLock);
    g_curlFile = file;
}

struct Session::Handle {
    const Curl& api = curlLibrary();
    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
};

Session::Session(Server server) : server_(std::move(server)), handle_(std::make_unique<Handle>())
{
    if (handle_->api.error.empty()) handle_->curl = handle_->api.easy_init();
}

Session::~Session()
{
    if (handle_->curl) handle_->api.easy_cleanup(handle_->curl);
}

bool Session::ready() const
{
    return handle_->curl != nullptr;
}

std::string Session::whyNotReady() const
{
    if (ready()) return {};
    const std::string& why = handle_->api.error;
    return "the FTP client could not be started" + (why.empty() ? std::string() : ": " + why);
}

// Sets what every call shares, runs the prepared transfer and answers it.
Result Session::perform(const std::string& remotePath, const std::function<void(void*)>& prepare)
{
    Result r;
    CURL* c = handle_->curl;
    const Curl& api = handle_->api;
    if (!c) {
        r.error = whyNotReady();
        return r;
    }
    const std::string url = urlOf(api, c, server_, remotePath);
    // Clears the options of the call before but keeps the open connection. Without it an upload
    // flag, or a pointer to a local variable or freed command list of that call, would still be
    // set.
    api.easy_reset(c);
    handle_->error[0] = '\0';
    api.easy_setopt(c, CURLOPT_VERBOSE, 0L);
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
    api.easy_setopt(c, CURLOPT_ERRORBUFFER, handle_->error);
    api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    api.easy_setopt(c, CURLOPT_USERNAME, server_.user.c_str());
    api.easy_setopt(c, CURLOPT_PASSWORD, server_.password.c_str());
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(server_.connectTimeout.count()));
    // This option counts whole seconds: 5000 ms gives 6 and 1500 ms gives 2. The added second
    // keeps a time-out below 1000 ms from becoming 0.
    api.easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(server_.connectTimeout.count() / 1000 + 1));
    api.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(server_.transferTimeout.count()));
    api.easy_setopt(c, CURLOPT_URL, url.c_str());
    prepare(c);
    const CURLcode code = api.easy_perform(c);
    char* entry = nullptr;
    // libcurl learns the entry path at login, so a pointer here tells a failure after the login
    // from one before it.
    api.easy_getinfo(c, CURLINFO_FTP_ENTRY_PATH, &entry);
    r.connected = entry != nullptr;
    r.ok = code == CURLE_OK;
    if (!r.ok) {
        std::string text = api.easy_strerror(code);
        if (handle_->error[0] != '\0') text += std::string(": ") + handle_->error;
        r.error = withoutSecret(text, server_.password);
    }
    return r;
}

namespace {
Result refused(const std::string& path)
{
    Result r;
    r.error = "the remote path holds a line break: " + path;
    return r;
}
}  // namespace

Result Session::list(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    if (!safePath(folder)) return refused(folder);
    std::string listing;
    // libcurl takes a path ending in '/' as a folder to list and another as a file to fetch, so
    // "in" becomes "in/". An empty path stays empty and means the login folder.
    std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    Result r = perform(dir, [&, &api = handle_->api](void* c) {
        api.easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
        api.easy_setopt(c, CURLOPT_WRITEFUNCTION, toString);
        api.easy_setopt(c, CURLOPT_WRITEDATA, &listing);
    });
    if (!r) return r;
    // The listing "one.csv\r\n/in/two.csv\r\n" gives the names one.csv and two.csv. A last line
    // without a line break counts too, and lines left empty are dropped.
    std::size_t at = 0;
    while (at < listing.size()) {
        std::size_t end = listing.find('\n', at);
        if (end == std::string::npos) end = listing.size();
        std::string name = listing.substr(at, end - at);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        // Some servers answer the folder in front of each name.
        if (std::size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        if (!name.empty() && name != "." && name != "..") names.push_back(name);
        at = end + 1;
    }
    return r;
}

Result Session::get(const std::string& remotePath, const std::string& localPath, Type type)
{
    if (!safePath(remotePath)) return refused(remotePath);
    // Kept beside the target, so that the rename below stays within one folder and replaces the
    // old file in one step.
    const std::string part = localPath + ".part";
    Result r;
    {
        LocalWriter out;
        out.ascii = type == Type::Ascii;
        out.file.open(part, std::ios::binary | std::ios::trunc);
        if (!out.file) {
            r.error = "the local file cannot be written: " + part;
            return r;
        }
        r = perform(remotePath, [&, &api = handle_->api](void* c) {
            api.easy_setopt(c, CURLOPT_TRANSFERTEXT, type == Type::Ascii ? 1L : 0L);
            api.easy_setopt(c, CURLOPT_WRITEFUNCTION, toFile);
            api.easy_setopt(c, CURLOPT_WRITEDATA, &out);
        });
        // Closed before the check, as buffered bytes may reach the disk only now and fail there.
        out.file.close();
        if (r && !out.file) {
            r.ok = false;
            r.error = "the local file cannot be written: " + part;
        }
    }
    std::error_code ec;
    if (r) {
        std::filesystem::rename(part, localPath, ec);
        if (ec) {
            r.ok = false;
            r.error = "the local file cannot be replaced: " + localPath + ": " + ec.message();
        }
    }
    if (!r) std::filesystem::remove(part, ec);
    return r;
}

Result Session::put(const std::string& localPath, const std::string& remotePath, Type type)
{
    if (!safePath(remotePath)) return refused(remotePath);
    std::ifstream in(localPath, std::ios::binary);
    if (!in) {
        Result r;
        r.error = "the local file cannot be read: " + localPath;
        return r;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(localPath, ec);
    return perform(remotePath, [&, &api = handle_->api](void* c) {
        api.easy_setopt(c, CURLOPT_UPLOAD, 1L);
        api.easy_setopt(c, CURLOPT_TRANSFERTEXT, type == Type::Ascii ? 1L : 0L);
        api.easy_setopt(c, CURLOPT_READFUNCTION, fromFile);
        api.easy_setopt(c, CURLOPT_READDATA, &in);
        if (!ec) api.easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    });
}

// Commands without a transfer: sent after the login, against the login
// folder.
Result Session::command(const std::vector<std::string>& commands)
{
    const Curl& api = handle_->api;
    // The list functions are null when the library is not bound. perform then returns before it
    // would call the empty function given here.
    if (!handle_->curl) return perform("", {});
    curl_slist* list = nullptr;
    for (const std::string& c : commands) list = api.slist_append(list, c.c_str());
    Result r = perform("", [&](void* c) {
        // Leaves out the transfer that would otherwise follow the commands, here a listing of the
        // login folder.
        api.easy_setopt(c, CURLOPT_NOBODY, 1L);
        api.easy_setopt(c, CURLOPT_QUOTE, list);
    });
    // libcurl does not copy the list, so it must live until perform has returned.
    api.slist_free_all(list);
    return r;
}

Result Session::remove(const std::string& remotePath)
{
    // The path goes into the command as it is, without the URL escaping of a transfer, and command
    // does not check it, so the check belongs here.
    if (!safePath(remotePath)) return refused(remotePath);
    return command({"DELE " + remotePath});
}

Result Session::rename(const std::string& from, const std::string& to)
{
    if (!safePath(from)) return refused(from);
    if (!safePath(to)) return refused(to);
    // RNTO is valid only right after RNFR. A command the server refuses ends the sequence, so a
    // missing source file fails at RNFR.
    return command({"RNFR " + from, "RNTO " + to});
}

}  // namespace platform::ftp
