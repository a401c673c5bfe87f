// The song server's edge logic for nginx's JavaScript module: the server-time answer and the check of signed
// addresses. Files themselves are sent by nginx's own static serving (internal locations), so Range requests,
// sendfile and the access log work as for any other file.
//
// A signed address is /STAMP/SIGNATURE/PATH where STAMP is the server time in UTC+8 to the minute
// ("yyyyMMddHHmm") and SIGNATURE = md5(key + STAMP + PATH) in lower-case hex. Songs (/vorlip/mp3/ID.mp3) are
// signed with the song key, every other path with the file key. Keys are read from files named by the variables
// $pawbeat_song_keys and $pawbeat_file_keys, one key a line: during a rotation the file holds the new key and the
// old one, so clients signing with either are served.

import fs from 'fs';
import crypto from 'crypto';

const SONG_PATH = /^\/vorlip\/mp3\/([A-Za-z0-9_-]{1,64})\.mp3$/;
const SIGNED = /^\/([0-9]{12})\/([0-9a-f]{32})(\/.*)$/;
// Only plain path characters: no percent escapes, so the path checked is the path served.
const SAFE_PATH = /^(\/[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}){1,8}$/;
const TIME_API = 'mtop.common.getTimestamp';

function refuse(r, status, why) {
    r.log('pawbeat: ' + status + ' ' + why + ' ' + r.variables.request_uri);
    r.return(status, why + '\n');
}

function readKeys(r, variable) {
    const file = r.variables[variable];
    if (!file) return [];
    try {
        return fs.readFileSync(file, 'utf8').split('\n').map(k => k.trim()).filter(k => k.length > 0);
    } catch (e) {
        r.error('pawbeat: cannot read the key file ' + file + ': ' + e.message);
        return [];
    }
}

// Minutes since 1970-01-01 00:00 UTC of a UTC+8 stamp, or null when it names no real date and time.
function stampMinute(stamp) {
    const y = +stamp.slice(0, 4), mo = +stamp.slice(4, 6), d = +stamp.slice(6, 8);
    const h = +stamp.slice(8, 10), mi = +stamp.slice(10, 12);
    const ms = Date.UTC(y, mo - 1, d, h, mi);
    const back = new Date(ms);
    if (back.getUTCFullYear() !== y || back.getUTCMonth() !== mo - 1 || back.getUTCDate() !== d ||
        back.getUTCHours() !== h || back.getUTCMinutes() !== mi) {
        return null;
    }
    return ms / 60000 - 8 * 60;
}

// The same time for any two texts of equal length, wherever they differ.
function sameText(a, b) {
    if (a.length !== b.length) return false;
    let diff = 0;
    for (let i = 0; i < a.length; i++) diff |= a.charCodeAt(i) ^ b.charCodeAt(i);
    return diff === 0;
}

function serverTime(r) {
    if (r.args.api !== TIME_API) {
        refuse(r, 404, 'unknown api');
        return;
    }
    const answer = {api: TIME_API, v: '*', ret: ['SUCCESS::ok'], data: {t: String(Date.now())}};
    r.headersOut['Content-Type'] = 'application/json';
    r.headersOut['Cache-Control'] = 'no-store';
    r.return(200, JSON.stringify(answer));
}

function signed(r) {
    // The raw address as the client sent and signed it, not nginx's decoded and normalised $uri.
    const raw = r.variables.request_uri.split('?')[0];
    const parts = raw.match(SIGNED);
    if (!parts) {
        refuse(r, 403, 'malformed');
        return;
    }
    const stamp = parts[1], signature = parts[2], path = parts[3];
    if (!SAFE_PATH.test(path) || path.split('/').some(s => s === '.' || s === '..')) {
        refuse(r, 403, 'malformed');
        return;
    }
    const minute = stampMinute(stamp);
    const window = +(r.variables.pawbeat_window_minutes || 30);
    const now = Math.floor(Date.now() / 60000);
    if (minute === null || Math.abs(now - minute) > window) {
        refuse(r, 403, 'expired');
        return;
    }
    const song = path.match(SONG_PATH);
    const keys = readKeys(r, song ? 'pawbeat_song_keys' : 'pawbeat_file_keys');
    const good = keys.some(key => sameText(signature,
        crypto.createHash('md5').update(key + stamp + path).digest('hex')));
    if (!good) {
        refuse(r, 403, 'bad signature');
        return;
    }
    r.internalRedirect(song ? '/_pawbeat_songs/' + song[1] + '.mp3' : '/_pawbeat_files' + path);
}

export default {serverTime, signed};
