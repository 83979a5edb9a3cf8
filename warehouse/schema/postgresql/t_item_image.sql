-- Pictures of items: up to two PNG images per code and type.
CREATE TABLE IF NOT EXISTS t_item_image (
    code        varchar(32) NOT NULL,
    type        varchar(32) NOT NULL,
    image_name1 varchar(255),
    image_data1 bytea,
    image_name2 varchar(255),
    image_data2 bytea,
    PRIMARY KEY (code, type)
);
