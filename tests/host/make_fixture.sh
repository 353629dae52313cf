# Writes a small data set into directory $1: palettes whose colours tell the modes apart (mode 3
# red, mode 2 green, mode 1 the DAC ramp, the picture blue) and rolling maps, so every frame of
# the flight differs from the one before. Sourced by the tests.
make_fixture() {
    mkdir -p "$1"
    (cd "$1" && perl -e '
        sub put { my ($name, $data) = @_; open my $f, ">", $name or die "$name: $!";
                  binmode $f; print $f $data; close $f or die }
        sub act { my $channel = shift;
                  join "", map { chr($_ % 3 == $channel ? int($_ / 3) : 0) } 0 .. 767 }
        put("dac.dat", join "", map { chr(($_ * 7) % 64) } 0 .. 767);
        put("p2.act", act(0));
        put("p4.act", act(1));
        put("p5.act", join "", map { chr($_ % 3 == 2 ? int($_ / 3) : 40) } 0 .. 767);
        put("alturas.dat", join "", map { my ($x, $z) = ($_ % 256, int($_ / 256));
                                          chr(int(60 + 50 * sin($x / 20) * cos($z / 30))) } 0 .. 65535);
        put("colores.dat", join "", map { chr(1 + (($_ % 256 + int($_ / 256) * 3) % 60)) } 0 .. 65535);
        put("colores.raw", join "", map { chr(1 + (($_ % 256 * 2 + int($_ / 256)) % 60)) } 0 .. 65535);
        put("sin.raw", join "", map { chr(1 + (($_ % 200 + int($_ / 200)) % 200)) } 0 .. 29999);
    ')
}
