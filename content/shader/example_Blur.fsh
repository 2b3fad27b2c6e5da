// A Gaussian blur over blurRadius pixels, with sampleNum samples to each side.
precision mediump float;

varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture0;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

const int kMostSamples = 5;

void main() {
    float samples = clamp(sampleNum, 1.0, float(kMostSamples));
    vec2 reach = blurRadius / max(resolution, vec2(1.0));
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int x = -kMostSamples; x <= kMostSamples; ++x) {
        for (int y = -kMostSamples; y <= kMostSamples; ++y) {
            vec2 offset = vec2(x, y) / samples;
            if (max(abs(offset.x), abs(offset.y)) <= 1.0) {
                float weight = exp(-2.0 * dot(offset, offset));
                sum += weight * texture2D(u_texture0, v_texCoord + offset * reach);
                total += weight;
            }
        }
    }
    gl_FragColor = v_color * sum / total;
}
