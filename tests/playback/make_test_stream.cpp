// Makes a short MPEG transport stream for the player's tests with libVLC itself: a tone
// (MPEG audio) from a WAV file and, when a PNG file is given, that still picture as H.264
// video. Run as a process of its own: the encoders' threads outlive their libVLC instance,
// which the test process's leak check would count. An output named *.mp3 is the bare MPEG
// audio, as a radio server sends it.
//
//     make_test_stream <tone.wav> <still.png | -> <out.ts | out.mp3>
#include <vlc/vlc.h>

#include <chrono>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const std::string wav = argv[1];
    const std::string png = argv[2];
    const bool withPicture = png != "-";
    const std::string target = argv[3];
    const bool bareAudio = target.size() > 4 && target.substr(target.size() - 4) == ".mp3";
    const char* arguments[] = {"--vout=dummy", "--aout=dummy", "--no-video-title-show"};
    libvlc_instance_t* vlc = libvlc_new(3, arguments);
    if (!vlc)
        return 1;
    libvlc_media_t* media = libvlc_media_new_path(vlc, (withPicture ? png : wav).c_str());
    const std::string out =
        std::string(":sout=#transcode{") +
        (withPicture ? "vcodec=h264,venc=x264{preset=ultrafast,keyint=25}," : "") +
        "acodec=mpga,aenc=avcodec,ab=64,channels=1,samplerate=48000}:std{access=file,mux=" +
        (bareAudio ? "raw" : "ts") +
        ","
        "dst=" +
        argv[3] + "}";
    libvlc_media_add_option(media, out.c_str());
    if (withPicture) {
        libvlc_media_add_option(media, (":input-slave=file://" + wav).c_str());
        libvlc_media_add_option(media, ":image-duration=2");
        libvlc_media_add_option(media, ":image-fps=25");
    }
    libvlc_media_player_t* player = libvlc_media_player_new_from_media(media);
    libvlc_media_player_play(player);
    for (int waited = 0; waited < 20000; waited += 50) {
        const libvlc_state_t state = libvlc_media_player_get_state(player);
        if (waited > 200 && (state == libvlc_Ended || state == libvlc_Error))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_media_release(media);
    libvlc_release(vlc);
    return 0;
}
