// Exchange paths that are FTP locations, "ftp://host[:port]/remote/path":
// recognising one, and moving one file either way through a local work
// file. The server's login comes from [FTPSET] at every transfer; the
// password never appears in a message, a result or the task log.
#pragma once

#include <cstdint>
#include <string>

namespace exchange {

// The last location CheckFtpPath recognised. The transfers clear host and
// port when they end; the remote path stays until the next check.
struct FtpLocationRecord {
    std::string host;
    std::string port;
    std::string remotePath;
};
FtpLocationRecord& FtpLocation();

// 0 for a path that does not begin with "ftp://" (case as written: other
// spellings are local paths); otherwise 1 when the host answered an echo,
// -1 when it did not. Either FTP answer fills FtpLocation.
std::int16_t CheckFtpPath(const std::string& path);

// Downloads the remote file (the first match of a pattern such as
// /out/*.csv) into localFile and renames it on the server to its stamped
// name, so that the next receive takes the next file. The local path on
// success; foundName gets the name found. A failure gives an empty text
// after an error box, or the message itself when quiet. A file whose
// rename failed is not received: it would come again next time.
std::string FtpReceiveFile(const std::string& localFile, bool quiet, std::string& foundName);

// Uploads localFile to the remote path; a file already there is first kept
// under its stamped name. The local path on success; otherwise as above.
// When the old file cannot be kept, nothing is uploaded over it.
std::string FtpSendFile(const std::string& localFile, bool quiet);

// The send in steps, for a sender that must tell after a stop whether its
// file reached the host: the file is uploaded beside the remote path under
// StagedFileName, then renamed into the remote path's place (a file
// already there first kept under its stamped name), so that the host never
// finds it half written and a staged file still waiting tells a send not
// yet handed over. Each sender (a result kind) stages under a name of its
// own, so that senders to one path keep their files apart. Stage and
// publish answer as FtpSendFile does (publish with the remote path);
// FtpStagedFileWaits 1 when the staged file is there, 0 when not, -1 when
// the server could not tell (reported as above).
std::string StagedFileName(const std::string& name, std::int16_t sender);
std::string FtpStageFile(const std::string& localFile, std::int16_t sender, bool quiet);
std::int16_t FtpStagedFileWaits(std::int16_t sender, bool quiet);
std::string FtpPublishStagedFile(std::int16_t sender, bool quiet);

// name + "." + the program clock's local time as yyyymmddhhnnss.
std::string StampedFileName(const std::string& name);

// The work file of receives: Tmp/ftp.tmp.
std::string FtpWorkFile();

}  // namespace exchange
